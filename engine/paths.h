// Joining a directory the engine link or the host gives with a file name.
// Directories come in the host's form ("C:\DIR\") or as plain paths
// ("/dir/"); a missing separator is added in the directory's own style.
#pragma once
#include <string>

inline void appendPathSeparator(std::string& dir) {
  if (dir.empty() || dir.back() == '\\' || dir.back() == '/') return;
  dir += dir.find('\\') == std::string::npos && dir.find('/') != std::string::npos ? '/' : '\\';
}
