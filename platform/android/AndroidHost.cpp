#include "platform/android/AndroidHost.h"

#include "platform/android/JniBridge.h"

namespace host {
namespace {

// A missing method or one that threw answers 0, like "not done".
int intAnswer(bool called, const jvalue& r) { return called ? r.i : 0; }

int callWithUrl(const char* name, const char* url) {
    jvalue r;
    bool called = CallHostWithText(name, "(Ljava/lang/String;)I", url ? url : "", {}, &r);
    return intAnswer(called, r);
}

}  // namespace

void AndroidHost::ShowPunchBoxAD() { CallHost("ShowPunchBoxAD", "()V"); }
void AndroidHost::ShowImgAD() { CallHost("ShowImgAD", "()V"); }
void AndroidHost::EcosphereOpen() { CallHost("ShowEcosphereOpen", "()V"); }
void AndroidHost::OpenWall() { CallHost("OpenWall", "()V"); }

// The text the host answers is not used; CallHost deletes it.
void AndroidHost::SinaShare(int index) { CallHost("SinaShare", "(I)Ljava/lang/String;", {JInt(index)}); }

int AndroidHost::TCPSocketDownLoad(const char* url) { return callWithUrl("DownLoadMusic", url); }
int AndroidHost::TCPSocketGoUrl(const char* url) { return callWithUrl("OpenWebUrl", url); }

int AndroidHost::GetWallMoney() {
    jvalue r;
    bool called = CallHost("GetWallMoney", "()I", {}, &r);
    return intAnswer(called, r);
}

void AndroidHost::CostWallMoney(float points) { CallHost("CostWallMoney", "(F)V", {JFloat(points)}); }

}  // namespace host
