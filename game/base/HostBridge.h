#pragma once
// The few services the host application offers the game. Every call leaves
// the library through one of the free functions below, which forward to the
// host installed with SetHostBridge (the Android bridge, or the substitute
// host on the desktop and headless builds). With no host installed they do
// nothing and return 0, like a failed method lookup on the host.
#include <functional>
#include <map>
#include <string>

class IHostBridge {
public:
    virtual ~IHostBridge() = default;
    virtual void ShowPunchBoxAD() = 0;
    virtual void ShowImgAD() = 0;
    virtual void EcosphereOpen() = 0;
    virtual void SinaShare(int index) = 0;
    virtual int TCPSocketDownLoad(const char* url) = 0;
    virtual int TCPSocketGoUrl(const char* url) = 0;
    virtual int GetWallMoney() = 0;
    virtual void CostWallMoney(float points) = 0;
    virtual void OpenWall() = 0;
};

void SetHostBridge(IHostBridge* host);  // not owned
IHostBridge* GetHostBridge();

void ShowPunchBoxAD();
void ShowImgAD();
void EcosphereOpen();
void SinaShare(int index);
int TCPSocketDownLoad(char* url);
int TCPSocketGoUrl(char* url);
int GetWallMoney();
void CostWallMoney(float points);
void OpenWall();

// "http://" + the maker's download site (a build setting) + path.
std::string MakeDownloadUrl(const char* pathAndQuery);

// Stands in for the Android host: logs every call as
// "host NAME(ARGS) -> ANSWER", answers 1 from the two web operations and a
// fixed number of offer-wall points. Answers can be set per operation by the
// host's name ("DownLoadMusic", "OpenWebUrl", "GetWallMoney").
class CSubstituteHost : public IHostBridge {
public:
    static constexpr int kDefaultWallPoints = 100;

    CSubstituteHost();
    // false when the operation has no answer to set or the value is not a number
    bool SetAnswer(const std::string& op, const std::string& value);
    // Where each call is reported (besides the engine log).
    void SetObserver(std::function<void(const std::string& line)> observer);

    void ShowPunchBoxAD() override;
    void ShowImgAD() override;
    void EcosphereOpen() override;
    void SinaShare(int index) override;
    int TCPSocketDownLoad(const char* url) override;
    int TCPSocketGoUrl(const char* url) override;
    int GetWallMoney() override;
    void CostWallMoney(float points) override;
    void OpenWall() override;

private:
    void Report(const std::string& line);
    std::map<std::string, int> m_Answers;
    std::function<void(const std::string&)> m_Observer;
};
