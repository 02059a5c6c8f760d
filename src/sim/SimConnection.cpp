// Base of every connection: closing, status and pulling service packets.
#include "sim/SimConnection.h"

namespace Sim {

void Connection::Close()
{
    if (mClosed) return;
    mClosed = true;
    OnClose();
}

int Connection::DoStatusCheck() { return mClosed ? -1 : OnStatusCheck(); }

bool Connection::Service(Packet* packet)
{
    if (!mClient) return false;
    return mClient->OnService(this, packet);
}

}  // namespace Sim
