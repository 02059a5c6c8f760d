#include "devlink/link/RPCPlugin.h"

#include <initializer_list>

#include "host/os/OSReport.h"

namespace Mosk {

unsigned int RPCPlugin::AddProcedure(const Procedure& procedure)
{
    if (mNumProcedures >= kMaxProcedures) {
        OSReport("[Mosk] RPC: no room for another procedure\n");
        return 0;
    }
    mProcedures[mNumProcedures++] = procedure;
    return static_cast<unsigned int>(mNumProcedures);
}

unsigned int RPCPlugin::ReturnWriterHandle(RpcReturnWriter writer)
{
    if (writer == nullptr) return 0;
    for (int i = 0; i < mNumReturnWriters; ++i)
        if (mReturnWriters[i] == writer) return static_cast<unsigned int>(i + 1);
    if (mNumReturnWriters >= kMaxReturnWriters) return 0;
    mReturnWriters[mNumReturnWriters++] = writer;
    return static_cast<unsigned int>(mNumReturnWriters);
}

bool RPCPlugin::StartRegistration(int command)
{
    if (!mServerEnabled || mRegistrationComplete || mCom == nullptr) return false;
    return mCom->NewMsg(this, command);
}

void RPCPlugin::PutTexts(const char* group, const char* name, const char* arguments, const char* returns,
                         const char* description)
{
    for (const char* text : {group, name, arguments, returns, description}) mCom->PutString(text);
    mCom->EndMsg();
}

void RPCPlugin::RegisterSyncRPC(const char* group, const char* name, const char* arguments, const char* returns,
                                const char* description, SyncRpcHandler handler)
{
    if (!mServerEnabled || mRegistrationComplete) return;
    Procedure procedure;
    procedure.sync = handler;
    const unsigned int handle = AddProcedure(procedure);
    if (handle == 0 || !StartRegistration(0)) return;
    mCom->PutUInt32(handle);
    PutTexts(group, name, arguments, returns, description);
}

void RPCPlugin::RegisterASyncRPC(const char* group, const char* name, const char* arguments, const char* returns,
                                 const char* description, ASyncRpcHandler handler, RpcReturnWriter returnWriter)
{
    if (!mServerEnabled || mRegistrationComplete) return;
    Procedure procedure;
    procedure.async = handler;
    const unsigned int handle = AddProcedure(procedure);
    if (handle == 0 || !StartRegistration(1)) return;
    mCom->PutUInt32(handle);
    mCom->PutUInt32(ReturnWriterHandle(returnWriter));
    PutTexts(group, name, arguments, returns, description);
}

void RPCPlugin::FinishRPCRegistration()
{
    if (mRegistrationComplete || !StartRegistration(4)) return;
    mCom->EndMsg();
    mRegistrationComplete = true;
}

void RPCPlugin::SendList()
{
    mListWriter.EndList();
    mCom->Send(&mListWriter, MoskCom::kCached);
}

void RPCPlugin::ASyncRPCReturn(unsigned int callId, unsigned int returnWriter, void* data)
{
    if (returnWriter == 0 || returnWriter > static_cast<unsigned int>(mNumReturnWriters) || !mRegistrationComplete)
        return;
    mListWriter.NewList(static_cast<int>(mServerPluginId), 3);
    mListWriter.PutUInt32(callId);
    mReturnWriters[returnWriter - 1](&mListWriter, data);
    SendList();
}

void RPCPlugin::OnMessage(int commandId, int payloadLength, MoskMsgReader* reader)
{
    if (commandId == 0) InvokeSyncRPC(payloadLength, reader);
    else if (commandId == 1) InvokeASyncRPC(payloadLength, reader);
}

void RPCPlugin::InvokeSyncRPC(int payloadLength, MoskMsgReader* reader)
{
    const unsigned int handle = reader->GetUInt32();
    const unsigned int callId = reader->GetUInt32();
    if (reader->IsDamaged()) return;
    if (payloadLength - 8 > mReaderBufferSize) {
        OSReport("[Mosk] RPC: an argument list of %d bytes refused\n", payloadLength - 8);
        return;
    }
    MoskListReader args(reader, mReaderBuffer, mReaderBufferSize, payloadLength - 8);
    if (args.IsDamaged() || handle == 0 || handle > static_cast<unsigned int>(mNumProcedures)) return;
    const Procedure& procedure = mProcedures[handle - 1];
    if (procedure.sync == nullptr) return;
    mListWriter.NewList(static_cast<int>(mServerPluginId), 2);
    mListWriter.PutUInt32(callId);
    procedure.sync(&args, &mListWriter);
    SendList();
}

void RPCPlugin::InvokeASyncRPC(int payloadLength, MoskMsgReader* reader)
{
    const unsigned int handle = reader->GetUInt32();
    const unsigned int callId = reader->GetUInt32();
    const unsigned int returnWriter = reader->GetUInt32();
    if (reader->IsDamaged()) return;
    if (payloadLength - 12 > mReaderBufferSize) {
        OSReport("[Mosk] RPC: an argument list of %d bytes refused\n", payloadLength - 12);
        return;
    }
    MoskListReader args(reader, mReaderBuffer, mReaderBufferSize, payloadLength - 12);
    if (args.IsDamaged() || handle == 0 || handle > static_cast<unsigned int>(mNumProcedures)) return;
    const Procedure& procedure = mProcedures[handle - 1];
    if (procedure.async != nullptr) procedure.async(&args, callId, returnWriter);
}

}  // namespace Mosk
