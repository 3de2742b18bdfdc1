/*
 * Shows the rules a password must meet as an HTML check-list, and offers a link to advice on
 * passwords. The static routines get their HTML from TUtilitaireMotDePasse and pass it to
 * ChargerListe, so the list before a check and the list after it go through the same sizing and
 * loading. The link opens its address on a click and turns a failure into a message.
 */
#include "console/ecrans/viewer_contraintes_mdp.h"

#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/processus.h"
#include "sessions/utilitaire_mot_de_passe.h"

namespace orvane {

namespace {

// The height bound of the list: it takes its whole document.
constexpr int32_t kHauteurMaxListe = 65535;

}  // namespace

TViewerContraintesMDP::TViewerContraintesMDP(QWidget* parent) : TOvHTMLViewer(parent) { SetRemoveScroll(true); }

void TViewerContraintesMDP::ChargerListe(const QString& html) {
  // The width is read from the parent at each load, so a later resize of the parent counts only at
  // the next load. Without a parent the viewer's own width serves.
  SetMaxSize(parentWidget() ? parentWidget()->width() : width(), kHauteurMaxListe);
  LoadHTMLString(html);
}

TViewerContraintesMDP* TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
    QWidget* parent, int32_t tailleMinMotDePasse, TypeOptionsGenerationMotDePasse options,
    bool chaineInterditesPresente, bool interdireMDPIdentique) {
  // The parent owns the viewer, by Qt's rule for child widgets; with a null parent the caller must
  // delete it.
  auto* viewer = new TViewerContraintesMDP(parent);
  viewer->ChargerListe(TUtilitaireMotDePasse::DocumentContraintes(tailleMinMotDePasse, options,
                                                                  chaineInterditesPresente, interdireMDPIdentique));
  return viewer;
}

bool TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(int32_t tailleMinMotDePasse,
                                                             TypeOptionsGenerationMotDePasse options,
                                                             const QString& motDePasse,
                                                             const QStringList& chainesInterdites,
                                                             bool interdireMDPIdentique, bool motDePasseIdentique,
                                                             TViewerContraintesMDP* frame) {
  QString document;
  // The verdict and the marked document come out of one call, so what is shown agrees with what is
  // answered.
  const bool resultat =
      TUtilitaireMotDePasse::VerifContraintesDocument(tailleMinMotDePasse, options, motDePasse, chainesInterdites,
                                                      interdireMDPIdentique, motDePasseIdentique, document);
  // The list is refreshed whether the check passes or fails; frame is used untested, so it must
  // not be null.
  frame->ChargerListe(document);
  return resultat;
}

TLabelLienPolitiqueMdP::TLabelLienPolitiqueMdP(QWidget* proprietaire, IInformationApplication* infosApplication)
    : TOvLabel(proprietaire), FAdresse(AdresseLienPolitiqueMdP(infosApplication)) {
  SetLblStyle(lHyperText);
  SetAutoSize(true);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetCaption(SLienPolitiqueMdP.Charger());
  // The exception stops here because Qt does not support one that leaves an event handler. Code
  // that calls Ouvrir directly receives it instead.
  SurClic = [this] {
    try {
      Ouvrir();
    } catch (const std::exception& e) {
      AfficherMessage(MessageException(e));
    }
  };
}

void TLabelLienPolitiqueMdP::Ouvrir() {
  LancerProcessus(FAdresse, {}, QString(), u"open"_qs, false, kAffichageNormal, true, window());
}

}  // namespace orvane
