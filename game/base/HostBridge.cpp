/*
 * Passes the game's requests for ads, sharing, web access and offer-wall points to one installed
 * host object, and supplies a substitute host that only reports them. The free functions read the
 * shared pointer on each call, so a host can be installed or replaced at any point between calls.
 * The substitute takes its return values from m_Answers, which SetAnswer and CostWallMoney change.
 */
#include "base/HostBridge.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"

#ifndef LAOTIE_DOWNLOAD_SITE
#define LAOTIE_DOWNLOAD_SITE "www.qunse.example"
#endif

namespace {
// Not owned: the installer must keep the host alive until it installs another one or null.
IHostBridge* g_pHost = nullptr;
}

void SetHostBridge(IHostBridge* host) { g_pHost = host; }
IHostBridge* GetHostBridge() { return g_pHost; }

void ShowPunchBoxAD() { if (g_pHost) g_pHost->ShowPunchBoxAD(); }
void ShowImgAD() { if (g_pHost) g_pHost->ShowImgAD(); }
void EcosphereOpen() { if (g_pHost) g_pHost->EcosphereOpen(); }
void SinaShare(int index) { if (g_pHost) g_pHost->SinaShare(index); }
// Hosts get an empty string instead of null, which CSubstituteHost relies on when it appends url
// to its report.
int TCPSocketDownLoad(char* url) { return g_pHost ? g_pHost->TCPSocketDownLoad(url ? url : "") : 0; }
int TCPSocketGoUrl(char* url) { return g_pHost ? g_pHost->TCPSocketGoUrl(url ? url : "") : 0; }
int GetWallMoney() { return g_pHost ? g_pHost->GetWallMoney() : 0; }
void CostWallMoney(float points) { if (g_pHost) g_pHost->CostWallMoney(points); }
void OpenWall() { if (g_pHost) g_pHost->OpenWall(); }

// No slash is inserted, so pathAndQuery has to begin with its own.
std::string MakeDownloadUrl(const char* pathAndQuery) {
    return std::string("http://") + LAOTIE_DOWNLOAD_SITE + (pathAndQuery ? pathAndQuery : "");
}

// The keys entered here are the only ones SetAnswer accepts.
CSubstituteHost::CSubstituteHost() {
    m_Answers["DownLoadMusic"] = 1;
    m_Answers["OpenWebUrl"] = 1;
    m_Answers["GetWallMoney"] = kDefaultWallPoints;
}

bool CSubstituteHost::SetAnswer(const std::string& op, const std::string& value) {
    auto it = m_Answers.find(op);
    // An empty value needs its own test: strtol would stop at once on the terminator and it would
    // pass as 0.
    if (it == m_Answers.end() || value.empty()) return false;
    char* end = nullptr;
    long v = strtol(value.c_str(), &end, 10);
    // The number must reach the end of the text, so "12x" is refused while "-5" is accepted.
    if (*end != '\0') return false;
    it->second = static_cast<int>(v);
    return true;
}

void CSubstituteHost::SetObserver(std::function<void(const std::string&)> observer) {
    m_Observer = std::move(observer);
}

void CSubstituteHost::Report(const std::string& line) {
    // The line goes through "%s" because a URL in it may contain percent signs.
    eng::log("%s", line.c_str());
    if (m_Observer) m_Observer(line);
}

void CSubstituteHost::ShowPunchBoxAD() { Report("host ShowPunchBoxAD()"); }
void CSubstituteHost::ShowImgAD() { Report("host ShowImgAD()"); }
void CSubstituteHost::EcosphereOpen() { Report("host ShowEcosphereOpen()"); }
void CSubstituteHost::SinaShare(int index) { Report("host SinaShare(" + std::to_string(index) + ")"); }

int CSubstituteHost::TCPSocketDownLoad(const char* url) {
    int answer = m_Answers["DownLoadMusic"];
    Report(std::string("host DownLoadMusic(") + url + ") -> " + std::to_string(answer));
    return answer;
}

int CSubstituteHost::TCPSocketGoUrl(const char* url) {
    int answer = m_Answers["OpenWebUrl"];
    Report(std::string("host OpenWebUrl(") + url + ") -> " + std::to_string(answer));
    return answer;
}

int CSubstituteHost::GetWallMoney() {
    int answer = m_Answers["GetWallMoney"];
    Report("host GetWallMoney() -> " + std::to_string(answer));
    return answer;
}

// The balance drops by whole points: a cost of 30.5 takes 100 to 70, though the report shows 30.5.
void CSubstituteHost::CostWallMoney(float points) {
    char buf[64];
    snprintf(buf, sizeof buf, "host CostWallMoney(%g)", points);
    // The substitute keeps the balance so a later GetWallMoney sees the cost.
    m_Answers["GetWallMoney"] -= static_cast<int>(points);
    Report(buf);
}

void CSubstituteHost::OpenWall() { Report("host OpenWall()"); }
