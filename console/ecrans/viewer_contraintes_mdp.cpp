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
  SetMaxSize(parentWidget() ? parentWidget()->width() : width(), kHauteurMaxListe);
  LoadHTMLString(html);
}

TViewerContraintesMDP* TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
    QWidget* AParent, int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
    bool AChaineInterditesPresente, bool AInterdireMDPIdentique) {
  auto* viewer = new TViewerContraintesMDP(AParent);
  viewer->ChargerListe(TUtilitaireMotDePasse::DocumentContraintes(ATailleMinMotDePasse, AOptions,
                                                                  AChaineInterditesPresente, AInterdireMDPIdentique));
  return viewer;
}

bool TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(int32_t ATailleMinMotDePasse,
                                                             TypeOptionsGenerationMotDePasse AOptions,
                                                             const QString& AMotDePasse,
                                                             const QStringList& AChainesInterdites,
                                                             bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                                             TViewerContraintesMDP* AFrame) {
  QString document;
  const bool resultat =
      TUtilitaireMotDePasse::VerifContraintesDocument(ATailleMinMotDePasse, AOptions, AMotDePasse, AChainesInterdites,
                                                      AInterdireMDPIdentique, AMotDePasseIdentique, document);
  AFrame->ChargerListe(document);
  return resultat;
}

TLabelLienPolitiqueMdP::TLabelLienPolitiqueMdP(QWidget* proprietaire, IInformationApplication* AInfosApplication)
    : TOvLabel(proprietaire), FAdresse(AdresseLienPolitiqueMdP(AInfosApplication)) {
  SetLblStyle(lHyperText);
  SetAutoSize(true);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetCaption(SLienPolitiqueMdP.Charger());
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
