// The modal window shown while an OAuth2 grant waits for the user: sign in
// on this machine (the address opened in the default browser) or on
// another device (the address's QR code, or the address typed); meanwhile
// an endpoint is polled on a timer (TInterrogationAutorisation) and the
// window closes with OK as soon as the answer is no longer "pending", or
// when the polling expires or fails for good (the caller reads the poller's
// state). Cancelling or closing interrupts the poll under way.
//
//   TFicheLancementAuthNavigateur fiche(proprietaire, code, url, client, attente, chemin, https,
//                                       entetes, corps, 5000, traceur, html);
//   if (fiche.ExecuterModal() == kResultatOk) lire(fiche.Interrogation());
//
// Main thread only.
#pragma once

#include "mail/autorisation/autorisation_oauth2.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QImage>
#include <QTimer>

#include <memory>

class QLineEdit;

namespace orvane {

class TOvButton;
class TOvFlatBoutonImage;
class TOvGaugeInfinie;
class TOvLabel;

OV_TEXTE_RESSOURCE(SCaptionDemandeAutorisation, "Demande d'autorisation");
OV_TEXTE_RESSOURCE(SAuthentificationDepuisCePoste, "Authentification depuis ce poste");
OV_TEXTE_RESSOURCE(SFaireLaDemandeDepuisNavigateur, "Faire la demande depuis mon navigateur");
OV_TEXTE_RESSOURCE(SImpossibleLancerNavigateur, "Impossible de lancer votre navigateur par défaut");
OV_TEXTE_RESSOURCE(SAuthentificationAutreAppareil, "Authentification depuis un autre appareil");
OV_TEXTE_RESSOURCE(SEnFlashantLeCode, "... en flashant le code ci-dessous ...");
OV_TEXTE_RESSOURCE(SEnRecopiantLAdresse, "... en recopiant l'adresse ci-dessous ...");
OV_TEXTE_RESSOURCE(SCopierDansLePressePapier, "Copier dans le presse-paprier");
OV_TEXTE_RESSOURCE(SEnAttenteAuthentification, "En attente de l'authentification");
OV_TEXTE_RESSOURCE(SAnnulerMaDemande, "Annuler ma demande");

// The glyph of the icon font on the copy button.
inline constexpr uint32_t kGlypheCopier = 59718;
// Modules of light border around the QR code.
inline constexpr int kZoneCalmeCodeQr = 2;

// The QR code of the text with a quiet zone of kZoneCalmeCodeQr modules:
// one pixel a module, black dark modules on white; a null image when the
// text cannot be encoded.
QImage ImageCodeQr(const QString& texte);

class TFicheLancementAuthNavigateur : public TOvSkinForm {
 public:
  // echeance: the tick instant at which polling expires (0: never).
  TFicheLancementAuthNavigateur(QWidget* owner, const QString& code, const QString& urlParam, TClientHttp* clientHttp,
                                IAttente* attenteParam, const QString& cheminInterrogation, bool https,
                                const QString& entetes, const QByteArray& corps, int64_t intervalleMs,
                                TCustomTraceur* traceur, const QString& explications, TypeInstantCompteur echeance = 0);
  ~TFicheLancementAuthNavigateur() override;

  // Opens the address (http or https only) with the desktop's opener;
  // when that fails, shows the error label.
  void btnNavigateurClick();
  // The address to the clipboard.
  void btnCopierUrlClick();
  // One poll; ends the window with OK once it has ended.
  void tmPullTimer();

  const TInterrogationAutorisation& Interrogation() const { return *FInterrogation; }
  const QString& Code() const { return FCode; }
  const QString& Url() const { return FUrl; }
  const QImage& CodeQr() const { return FCodeQr; }
  QTimer* Minuterie() { return &FTimer; }
  TOvButton* BoutonNavigateur() const { return FBtnNavigateur; }
  TOvLabel* LabelErreurNavigateur() const { return FLblErreurNavigateur; }
  TOvLabel* LabelErreurInterrogation() const { return FLblErreurInterrogation; }
  TOvButton* BoutonAnnuler() const { return FBtnAnnuler; }

 protected:
  void done(int resultat) override;
  // The explanation fitted to its text, the client height to the bottom band.
  void ApresAffichage() override;

 private:
  // The client height that the layout needs at the current width (the
  // designed width before the first show).
  void AjusterHauteur();

  const QString FCode;
  const QString FUrl;
  std::unique_ptr<TInterrogationAutorisation> FInterrogation;
  QImage FCodeQr;
  QTimer FTimer;
  // Closed: a poll that ends afterwards changes nothing.
  bool FFermee = false;
  TOvLabel* FLblExplications;
  TOvButton* FBtnNavigateur;
  TOvLabel* FLblErreurNavigateur;
  TOvLabel* FImageQr;
  QLineEdit* FEdtUrl;
  TOvFlatBoutonImage* FBtnCopierUrl;
  TOvLabel* FLblErreurInterrogation;
  TOvGaugeInfinie* FGauge;
  TOvButton* FBtnAnnuler;
};

}  // namespace orvane
