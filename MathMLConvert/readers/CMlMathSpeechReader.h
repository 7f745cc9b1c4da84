#pragma once

// Installs the spoken-text reader as the conversion facade's spoken-text
// import (ImportFromMathSpeech).  Call once at start, before the first
// conversion.
void CMlInstallMathSpeechReader();
