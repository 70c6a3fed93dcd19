#pragma once
// The host operations on Android: each calls a static method of the host
// activity over JNI, by the method's name and signature.
#include "game/app/Host.h"

namespace host {

class AndroidHost : public IHostBridge {
public:
    void ShowPunchBoxAD() override;
    void ShowImgAD() override;
    void EcosphereOpen() override;
    void SinaShare(int index) override;
    int TCPSocketDownLoad(const char* url) override;
    int TCPSocketGoUrl(const char* url) override;
    int GetWallMoney() override;
    void CostWallMoney(float points) override;
    void OpenWall() override;
};

}  // namespace host
