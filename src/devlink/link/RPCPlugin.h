// The remote-procedure plug-in: the PC tool calls game functions by the
// handles the console announced, with typed argument lists, and gets typed
// result lists that start with the call id.
#pragma once

#include "devlink/link/MoskCore.h"

namespace Mosk {

typedef void (*SyncRpcHandler)(MoskListReader* args, MoskListWriter* results);
typedef void (*ASyncRpcHandler)(MoskListReader* args, unsigned int callId, unsigned int returnWriter);
typedef void (*RpcReturnWriter)(MoskListWriter* results, void* data);

class RPCPlugin : public Plugin {
public:
    // Handles are places in these tables (from 1): the tool gets them at
    // registration and sends them back with every call; a handle that names
    // no entry is ignored, so nothing the tool sends is ever called blindly.
    static constexpr int kMaxProcedures = 128;
    static constexpr int kMaxReturnWriters = 32;

    RPCPlugin(void* writerMemory, int writerSize, void* readerMemory, int readerSize)
        : mListWriter(writerMemory, writerSize), mReaderBufferSize(readerSize), mReaderBuffer(static_cast<char*>(readerMemory))
    {
    }
    const char* GetVersion() override { return "2.0.0"; }
    const char* GetName() override { return "RPC"; }
    void OnMessage(int commandId, int payloadLength, MoskMsgReader* reader) override;

    void RegisterSyncRPC(const char* group, const char* name, const char* arguments, const char* returns,
                         const char* description, SyncRpcHandler handler);
    void RegisterASyncRPC(const char* group, const char* name, const char* arguments, const char* returns,
                          const char* description, ASyncRpcHandler handler, RpcReturnWriter returnWriter);
    void FinishRPCRegistration();
    void ASyncRPCReturn(unsigned int callId, unsigned int returnWriter, void* data);
    // The handle announced for a return writer (0 for none).
    unsigned int ReturnWriterHandle(RpcReturnWriter writer);

    MoskListWriter mListWriter;
    int mReaderBufferSize;
    char* mReaderBuffer;
    bool mRegistrationComplete = false;

private:
    struct Procedure {
        SyncRpcHandler sync = nullptr;
        ASyncRpcHandler async = nullptr;
    };
    void InvokeSyncRPC(int payloadLength, MoskMsgReader* reader);
    void InvokeASyncRPC(int payloadLength, MoskMsgReader* reader);
    unsigned int AddProcedure(const Procedure& procedure);
    bool StartRegistration(int command);
    void SendList();
    void PutTexts(const char* group, const char* name, const char* arguments, const char* returns,
                  const char* description);

    Procedure mProcedures[kMaxProcedures];
    int mNumProcedures = 0;
    RpcReturnWriter mReturnWriters[kMaxReturnWriters] = {};
    int mNumReturnWriters = 0;
};

}  // namespace Mosk
