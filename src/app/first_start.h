#pragma once

#include "core/automat_config.h"

#include <QString>

// The first start of the program in a new program folder: the folder gets the configuration a
// new installation starts from, as the old installer laid AUTOMAT.CFG beside the program. With
// it the demonstration mode, and an automat with a proportional detector, measure and evaluate
// a BETA series (background, KCL standard, samples) without a hand edit. Its working points,
// KCl constants and efficiency are placeholders the laboratory replaces in "Konfigurácia
// automatu" and the method constants.

// The starting configuration: no port (demonstration mode), a proportional (alpha/beta)
// detector, the BETA method, the magazine size still to be asked, working points inside the HV
// limits of their detectors, KCl 1 g of 16 Bq/g and a configured BETA efficiency of
// 0.5 1/(s.Bq).
AutomatConfig StartingConfiguration();

// The notice the first start shows once, after it wrote the starting configuration: which of
// its values are placeholders and where the laboratory sets its own. An evaluation takes them
// without a word, so a series without its own standard would give plausible but wrong results.
QString StartingValuesNotice();
inline constexpr char16_t kStartingValuesTitle[] = u"Prvé spustenie";

// A program folder is new when it does not exist, or holds nothing but the service code file
// (which the operator may lay there before the first start). A folder with anything else in it
// and no AUTOMAT.CFG is an installation whose configuration went missing: the configuration
// read asks for the file, as it always did.
bool IsNewProgramFolder(const QString& folder);

// A first start that did not complete (ended at the magazine question or at the notice): the
// folder's AUTOMAT.CFG still holds the starting configuration byte for byte. The first start
// writes the file again only once the magazine size is answered and the notice seen, and every
// later write holds a magazine size, so no completed start leaves these bytes.
bool IsUnfinishedFirstStart(const QString& folder);

// Makes a new program folder and writes the starting AUTOMAT.CFG into it; leaves any other
// folder alone. True when this start is a first start: the folder was new, or a first start
// before it did not complete. Throws StartupError when the folder or the file cannot be made.
bool PrepareNewProgramFolder(const QString& folder);
