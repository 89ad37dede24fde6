// Run-time loaded modules over a registry the testing side fills: a module is
// found by its file's base name; an absent file gives error 2.
#include "platform/win16.h"
#include "platform/world_state.h"

#include <filesystem>

using namespace plat::detail;

namespace {
std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of("\\/:");
  return upper(slash == std::string::npos ? path : path.substr(slash + 1));
}
}  // namespace

HMODULE LoadLibrary(const char* path) {
  World& world = w();
  if (!path || !*path) return 2;
  std::string base = baseName(path);
  auto it = world.modules.find(base);
  if (world.missingModules.count(base)) return 2;
  if (it == world.modules.end()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(mapPath(path), ec)) return 2;
    world.modules[base].fileName = base;  // a file with no entries the registry knows
    it = world.modules.find(base);
  }
  if (it->second.loadError >= 0 && it->second.loadError < 32) return it->second.loadError;
  HMODULE h = world.nextModule++;
  world.loaded[h] = base;
  return h;
}

const ModuleEntry* GetProcAddress(HMODULE module, const char* entry) {
  World& world = w();
  auto l = world.loaded.find(module);
  if (l == world.loaded.end() || !entry) return nullptr;
  world.moduleCalls.push_back({l->second, entry});
  auto& entries = world.modules[l->second].entries;
  auto e = entries.find(entry);
  return e == entries.end() ? nullptr : &e->second;
}

void FreeLibrary(HMODULE module) {
  World& world = w();
  if (world.loaded.erase(module)) ++world.freedModules;
}
