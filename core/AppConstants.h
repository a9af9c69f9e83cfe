#pragma once

// The plug-in's own texts.
extern const char* const gAppName;
extern const char* const gAppVer;
extern const char* const gCrightPrfx;
extern const char* const gAppSignature;
extern const char* const gBuild;
