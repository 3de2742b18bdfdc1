// Qt's own French texts (the standard buttons' "Oui", "Annuler", "Fermer"...),
// read from the translations that Debian installs with Qt
// (qt6-translations-l10n) and installed on the application object, so that
// every mode speaks French from its first window.
//
//   QApplication application(argc, argv);
//   ChargerTraductionsQt();
//
// Main thread only, once the Qt application object exists.
#pragma once

namespace orvane {

// Installs the French translator of Qt's own texts once; false when the
// translations are not installed (Qt's English texts stay).
bool ChargerTraductionsQt();

}  // namespace orvane
