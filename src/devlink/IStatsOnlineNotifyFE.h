// What the front end hears of online statistics. Nothing raises these
// notifications; the post-race screen answers them with nothing.
#pragma once

class IStatsOnlineNotifyFE {
public:
    virtual void StatAvailable() = 0;
    virtual void XUIDAvailable() {}
    virtual void ReportError(unsigned int error) = 0;
    virtual void DownloadedStatsAvailable() {}

protected:
    ~IStatsOnlineNotifyFE() = default;
};
