#pragma once
// The host operations on Android: each calls a static method of the host
// activity over JNI, by the method's name and signature.
#ifdef __ANDROID__
#include <jni.h>

#include "game/base/HostBridge.h"

namespace host {

// The Java class whose static methods serve the host operations.
constexpr const char* kHostActivityClass = "com/qunse/LaotieActivity";

void setJavaVm(JavaVM* vm);
JavaVM* javaVm();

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
#endif
