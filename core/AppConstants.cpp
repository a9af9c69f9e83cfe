#include "core/AppConstants.h"

const char* const gAppName = "Vorlane Editor";
const char* const gAppVer = "Ver 1.0.0";
const char* const gCrightPrfx = "Copyright (C) ";
const char* const gAppSignature = "application/x-vnd.TOVALI-VorlaneEditor";
const char* const gBuild = "2026/12/18";
