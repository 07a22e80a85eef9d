#pragma once

namespace kolva {

/// What this build is: the project's version and the commit it was built
/// from ("0.2.0+f5dcb5a"; "+dirty" after it when tracked files had changes,
/// "+nogit" instead of the commit when built outside a git checkout). The
/// build writes it at every build (cmake/BuildVersion.cmake), together with
/// the "buildversion" text resource of the same content. A static string.
const char* BuildVersion();

}  // namespace kolva
