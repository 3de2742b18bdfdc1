// The password policy on screen: the check-list viewer (the HTML documents
// of sessions/utilitaire_mot_de_passe.h, sized to its parent's width), the
// routines that create it without marks and rebuild it with marks after a
// check, and the link to the maker's advice page on secure passwords.
//
//   TViewerContraintesMDP* liste = TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
//       panel, 8, options, false, false);
//   if (!TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(8, options, mdp, {}, true, false, liste)) ...
//   auto* lien = new TLabelLienPolitiqueMdP(fiche, infosApplication);
//
// Main thread only.
#pragma once

#include "contrats/authentification_contrat.h"
#include "foundation/services_application/information_application.h"
#include "ui/controls/controles_skin.h"
#include "ui/html/visionneuse_html.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

// The check-list of a password policy.
class TViewerContraintesMDP : public TOvHTMLViewer {
 public:
  explicit TViewerContraintesMDP(QWidget* parent);
  // Sizes itself within its parent's width, then loads the document.
  void ChargerListe(const QString& html);
};

class TUtilitaireMotDePasseFrame {
 public:
  TUtilitaireMotDePasseFrame() = delete;
  // The check-list inside parent, filled without marks.
  static TViewerContraintesMDP* CreateViewerInitialiseSansCoches(QWidget* parent, int32_t tailleMinMotDePasse,
                                                                 TypeOptionsGenerationMotDePasse options,
                                                                 bool chaineInterditesPresente,
                                                                 bool interdireMDPIdentique);
  // Runs the check, rebuilds frame with marks and answers the check's result.
  static bool VerifContraintesUpdateFrame(int32_t tailleMinMotDePasse, TypeOptionsGenerationMotDePasse options,
                                          const QString& motDePasse, const QStringList& chainesInterdites,
                                          bool interdireMDPIdentique, bool motDePasseIdentique,
                                          TViewerContraintesMDP* frame);
};

// "Renforcer la sécurité et éviter le piratage des comptes": a click opens
// the maker's advice page with the desktop's opener; a failure to open it
// is shown.
class TLabelLienPolitiqueMdP : public TOvLabel {
 public:
  TLabelLienPolitiqueMdP(QWidget* proprietaire, IInformationApplication* infosApplication);
  const QString& Adresse() const { return FAdresse; }
  // Opens the address (raises the launcher's error on failure).
  void Ouvrir();

 private:
  QString FAdresse;
};

}  // namespace orvane
