// The package's run-time procedure modules, in stand-in form: every entry the
// dialog library calls, each printing one transcript line with its arguments.
#pragma once
#include <functional>
#include <string>

namespace quorhost {

// The module file names the host provides ("QUORADDC.DLL" ...).
bool isProcedureModule(const std::string& fileName);
// Registers the five modules except those named in `missing`, whose files
// are then absent.  Each call of an entry prints
// `module FILE ENTRY ARG...` through `print`.
void installProcedureModules(const std::function<void(const std::string&)>& print,
                             const std::function<bool(const std::string&)>& missing);

}  // namespace quorhost
