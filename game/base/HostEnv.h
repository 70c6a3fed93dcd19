#pragma once
// What the host tells the game about where it runs: its private data
// directory (the saved record, the word library and the question database
// live there) and its wall clock (random seeds come from it, so a script that
// fixes the clock can replay a shuffle).
#include <ctime>
#include <functional>
#include <string>

void SetPrivateDataDir(const std::string& dir);
const std::string& GetPrivateDataDir();
// dir + "/" + name
std::string GetPrivateFilePath(const char* name);

// Called after a file of the data directory was replaced for good (a host
// that keeps the folder elsewhere, like the web page's storage, writes it out then).
void SetPrivateDataSavedHook(std::function<void()> hook);
void NotifyPrivateDataSaved();

void SetHostTimeSource(std::function<time_t()> source);  // empty: the system clock
time_t GetHostTime();
