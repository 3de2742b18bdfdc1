// The assistance as the graphical program registers it: the contact record
// of the core (TAssistanceAPropos) and the legal-notices window, which the
// About box reaches through IAssistanceAPropos. The program entry installs
// its maker after the core's (InstallerCreationsAssistanceEcrans).
//
//   InstallerCreationsAssistance(creations);
//   InstallerCreationsAssistanceEcrans(creations);
//
// Main thread only.
#pragma once

#include "assistance/infos_orvane.h"

namespace orvane {

struct TypeCreationsServicesConsole;

class TAssistanceAProposEcrans : public TAssistanceAPropos {
 public:
  // Shows TFicheMentionsLegales modally with the mode as its selector.
  void AfficherMentionsLegales(int32_t mode, const QString& nomApplication) override;
};

// Makes the console's About-box assistance the one above, and installs the
// windows of the error reports and of the support dialogue.
void InstallerCreationsAssistanceEcrans(TypeCreationsServicesConsole& creations);

}  // namespace orvane
