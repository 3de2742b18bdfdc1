/*
 * Builds the OAuth settings form and passes its actions to the model, the token requester and the
 * SMTP test. The editors are a working copy: they are read into a TypeEditeursConfigOAuth, and
 * saved into FModele before a request, a refresh, a test or the final ConfigOAuth. A scenario or
 * application change hands the same structure to the model and writes it back to the controls.
 * MajVisibilite then redraws from the model what is shown, enabled and said about the tokens, so
 * it has to follow any change to the model.
 */
#include "mail/ecrans/fiche_config_oauth_smtp.h"

#include "application/identite/information_application_programme.h"
#include "application/messages/message_simple.h"
#include "foundation/systeme/processus.h"
#include "mail/ecrans/fiche_parametres_internet.h"
#include "mail/ecrans/recuperateur_jetons_oauth2_client_graphique.h"
#include "mail/envoi/test_parametres_smtp.h"
#include "mail/parametres/stockage_parametres_internet_mail.h"
#include "ui/controls/controles_skin.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A labelled edit on a row of its own.
QWidget* Ligne(QWidget* parent, const QString& libelle, QLineEdit*& edit) {
  // Two widgets come out of this: the edit through the reference, for reading and writing its
  // text, and the row as the result, so that hiding the row hides the label with it.
  auto* ligne = new QWidget(parent);
  auto* disposition = new QVBoxLayout(ligne);
  disposition->setContentsMargins(0, 0, 0, 0);
  auto* etiquette = new TOvLabel(ligne);
  etiquette->setText(libelle);
  edit = new QLineEdit(ligne);
  disposition->addWidget(etiquette);
  disposition->addWidget(edit);
  return ligne;
}

TOvButton* Bouton(QWidget* parent, const QString& texte) {
  auto* bouton = new TOvButton(parent);
  bouton->setText(texte);
  return bouton;
}

}  // namespace

TFicheConfigOAuthSmtp::TFicheConfigOAuthSmtp(QWidget* owner, IInformationApplication* informationApplication,
                                             TSessionClientsHttp* sessionHttp, IAttente* attente,
                                             const TypeParametresSmtp& parametres, const QString& urlPasserelle,
                                             bool afficherScenario, TCustomTraceur* traceur,
                                             const TypeApplicationsOAuthPredefinies& applications, bool shiftCtrl)
    : TOvSkinForm(owner),
      FInformationApplication(informationApplication),
      FSessionHttp(sessionHttp),
      FAttente(attente),
      FUrlPasserelle(urlPasserelle),
      FAfficherScenario(afficherScenario),
      FTraceur(traceur),
      FSelPasserelle(applications.SelPasserelle),
      FModele(parametres, applications, shiftCtrl) {
  setWindowTitle(SCaptionConfigurationOAuth.Charger());
  FGbScenario = new QGroupBox(SScenarioOAuth.Charger(), this);
  FRbCodeGrant = new QRadioButton(SScenarioCodeGrant.Charger(), FGbScenario);
  FRbDeviceGrant = new QRadioButton(SScenarioDeviceGrant.Charger(), FGbScenario);
  auto* scenario = new QVBoxLayout(FGbScenario);
  scenario->addWidget(FRbCodeGrant);
  scenario->addWidget(FRbDeviceGrant);

  FGbAppPerso = new QGroupBox(SEnregistrementApplication.Charger(), this);
  FEdtIdClient = new QLineEdit(FGbAppPerso);
  FEdtSecret = new QLineEdit(FGbAppPerso);
  // Masks the secret on screen only; text() still returns what was typed, so LireEditeurs reads
  // the real value.
  FEdtSecret->setEchoMode(QLineEdit::Password);
  FBtnVersAppOrvane = Bouton(FGbAppPerso, SRevenirApplicationPredefinie.Charger());
  auto* perso = new QFormLayout(FGbAppPerso);
  perso->addRow(SIdentifiantApplication.Charger(), FEdtIdClient);
  perso->addRow(SSecretApplication.Charger(), FEdtSecret);
  perso->addRow(FBtnVersAppOrvane);

  FGbAppOrvane = new QGroupBox(SEnregistrementApplication.Charger(), this);
  FLblPredefini = new TOvLabel(FGbAppOrvane);
  FLblPredefini->setText(FModele.LibellePredefini());
  FBtnVersAppPerso = Bouton(FGbAppOrvane, SUtiliserVotreApplication.Charger());
  auto* orvane = new QHBoxLayout(FGbAppOrvane);
  orvane->addWidget(FLblPredefini, 1);
  orvane->addWidget(FBtnVersAppPerso);

  // These two rows are kept in members because MajVisibilite shows or hides them; the token and
  // scope rows stay visible and need just a local pointer.
  FLigneAutorisation = Ligne(this, SPointTermAutorisation.Charger(), FEdtAutorisation);
  FLignePeripherique = Ligne(this, SPointTermPeripherique.Charger(), FEdtPeripherique);
  QWidget* ligneJeton = Ligne(this, SPointTermJeton.Charger(), FEdtJeton);
  QWidget* ligneEtendue = Ligne(this, SAutorisationsDemandees.Charger(), FEdtEtendue);
  FCbPkce = new QCheckBox(SUtiliserPkce.Charger(), this);
  FLblJetons = new TOvLabel(this);
  FLblJetons->setWordWrap(true);
  FLblEnSavoirPlus = new TOvLabel(this);
  FLblEnSavoirPlus->setTextFormat(Qt::RichText);
  // The label renders rich text, so the resource text is escaped to keep its characters from being
  // read as markup. The link target is a placeholder: the click arrives through linkActivated, and
  // lbEnSavoirPlusClick builds the real address.
  FLblEnSavoirPlus->setText(u"<a href=\"#\">"_qs + SEnSavoirPlusOAuth.Charger().toHtmlEscaped() + u"</a>"_qs);
  FBtnDemander = Bouton(this, SDemanderJetonsOAuth.Charger());
  FBtnActualiser = Bouton(this, SActualiserJetonsOAuth.Charger());
  FBtnTest = Bouton(this, STesterEnvoiEMails.Charger());
  FBtnTest->setObjectName(u"btnTestEMail"_qs);
  FBtnAnnuler = Bouton(this, SAnnulerConfigOAuth.Charger());
  FBtnValider = Bouton(this, SValiderConfigOAuth.Charger());

  auto* boutons = new QHBoxLayout;
  boutons->addWidget(FBtnDemander);
  boutons->addWidget(FBtnActualiser);
  boutons->addWidget(FBtnTest);
  boutons->addStretch(1);
  boutons->addWidget(FBtnAnnuler);
  boutons->addWidget(FBtnValider);
  auto* colonne = new QVBoxLayout(this);
  for (QWidget* w :
       {static_cast<QWidget*>(FGbScenario), static_cast<QWidget*>(FGbAppPerso), static_cast<QWidget*>(FGbAppOrvane),
        FLigneAutorisation, FLignePeripherique, ligneJeton, ligneEtendue, static_cast<QWidget*>(FCbPkce),
        static_cast<QWidget*>(FLblJetons), static_cast<QWidget*>(FLblEnSavoirPlus)})
    colonne->addWidget(w);
  colonne->addLayout(boutons);

  // Bound to clicked, not toggled: setChecked from code does not emit clicked, so checking the
  // initial scenario below does not run a scenario change before the editors are filled.
  connect(FRbCodeGrant, &QRadioButton::clicked, this, [this] { rbCodeGrantClick(); });
  connect(FRbDeviceGrant, &QRadioButton::clicked, this, [this] { rbDeviceGrantClick(); });
  connect(FBtnVersAppOrvane, &QPushButton::clicked, this, [this] { btnVersAppOrvaneClick(); });
  connect(FBtnVersAppPerso, &QPushButton::clicked, this, [this] { btnVersAppPersoClick(); });
  connect(FBtnDemander, &QPushButton::clicked, this, [this] { btnDemanderJetonsClick(); });
  connect(FBtnActualiser, &QPushButton::clicked, this, [this] { btnActualiserJetonsClick(); });
  connect(FBtnTest, &QPushButton::clicked, this, [this] { btnTestEMailClick(); });
  connect(FLblEnSavoirPlus, &QLabel::linkActivated, this, [this] { lbEnSavoirPlusClick(); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  // Closing with OK saves nothing by itself; the caller gets the typed values by calling
  // ConfigOAuth afterwards.
  connect(FBtnValider, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });

  (FModele.Scenario() == TypeScenarioOAuth::soaCodeGrant ? FRbCodeGrant : FRbDeviceGrant)->setChecked(true);
  // Has to come after the controls exist and before the form is used: saving the editors while
  // still empty would overwrite the received settings.
  EcrireEditeurs(FModele.Editeurs());
  MajVisibilite();
}

TFicheConfigOAuthSmtp::~TFicheConfigOAuthSmtp() = default;

TypeEditeursConfigOAuth TFicheConfigOAuthSmtp::LireEditeurs() const {
  // The values are matched to the structure by position, and six of them are texts, so swapping
  // two would still compile and mix up the settings. Keep the order of the structure's fields.
  return {FEdtIdClient->text(), FEdtSecret->text(),  FEdtAutorisation->text(), FEdtPeripherique->text(),
          FEdtJeton->text(),    FEdtEtendue->text(), FCbPkce->isChecked()};
}

void TFicheConfigOAuthSmtp::EcrireEditeurs(const TypeEditeursConfigOAuth& editeurs) {
  FEdtIdClient->setText(editeurs.IdClient);
  FEdtSecret->setText(editeurs.Secret);
  FEdtAutorisation->setText(editeurs.PointTermAutorisation);
  FEdtPeripherique->setText(editeurs.PointTermPeripherique);
  FEdtJeton->setText(editeurs.PointTermJeton);
  FEdtEtendue->setText(editeurs.Etendue);
  FCbPkce->setChecked(editeurs.Pkce);
}

TypeConfigOAuthSmtp TFicheConfigOAuthSmtp::ConfigOAuth() {
  // Picks up what was typed since the last save; without it the copy would hold older values. This
  // is also why the method is not const.
  EnregistrerEditeurs();
  return Dupliquer(FModele.Config());
}

void TFicheConfigOAuthSmtp::MajVisibilite() {
  // Visibility is computed afresh from the model, the scenario flag and the current counter, so
  // the same settings may give another result at a later call.
  const TypeVisibiliteConfigOAuth v = FModele.Visibilite(FAfficherScenario, CompteurCourant());
  FGbScenario->setVisible(v.Scenario);
  FGbAppPerso->setVisible(v.AppPerso);
  FBtnVersAppOrvane->setVisible(v.BoutonVersAppPredefinie);
  FGbAppOrvane->setVisible(v.AppPredefinie);
  FLigneAutorisation->setVisible(v.PointTermAutorisation);
  FLignePeripherique->setVisible(v.PointTermPeripherique);
  FCbPkce->setVisible(v.Pkce);
  FLblJetons->setText(FModele.TexteJetons());
  // The refresh button stays visible and is just greyed out when refreshing is not possible, while
  // the test button can be hidden as well as disabled.
  FBtnActualiser->setEnabled(v.ActualiserPossible);
  FBtnTest->setVisible(v.BoutonTest);
  FBtnTest->setEnabled(v.TestPossible);
  // Rows shown or hidden above change the height needed, so the form is resized to its content
  // last.
  adjustSize();
}

void TFicheConfigOAuthSmtp::rbCodeGrantClick() {
  TypeEditeursConfigOAuth e = LireEditeurs();
  // The model receives the typed values with the choice, and what the structure holds after the
  // call goes back to the controls; writing back the model's own editors instead could lose
  // unsaved typing.
  FModele.ChoisirScenario(TypeScenarioOAuth::soaCodeGrant, e);
  EcrireEditeurs(e);
  MajVisibilite();
}

void TFicheConfigOAuthSmtp::rbDeviceGrantClick() {
  TypeEditeursConfigOAuth e = LireEditeurs();
  FModele.ChoisirScenario(TypeScenarioOAuth::soaDeviceGrant, e);
  EcrireEditeurs(e);
  MajVisibilite();
}

void TFicheConfigOAuthSmtp::btnVersAppOrvaneClick() {
  TypeEditeursConfigOAuth e = LireEditeurs();
  FModele.VersAppPredefinie(e);
  EcrireEditeurs(e);
  MajVisibilite();
}

void TFicheConfigOAuthSmtp::btnVersAppPersoClick() {
  // Unlike the way back to the predefined application, this passes no editors and rewrites none:
  // the controls keep their text and just the visible groups change.
  FModele.VersAppPerso();
  MajVisibilite();
}

TypeJetonsOAuth TFicheConfigOAuthSmtp::Jetons() const {
  const TypeConfigOAuthSmtp& c = FModele.Config();
  // A detached copy, filled by position. Requests work on it, so a failed or abandoned one leaves
  // the tokens in the configuration as they were.
  return {c.AvecJetons, c.JetonAcces, c.JetonActualisation, c.ExpirationJetonAcces};
}

void TFicheConfigOAuthSmtp::AffecterJetons(const TypeJetonsOAuth& jetons) {
  // Config() is taken by reference, so these four assignments change the model itself. They go
  // together, since an access token kept with another token's expiry would mislead later checks.
  TypeConfigOAuthSmtp& c = FModele.Config();
  c.AvecJetons = jetons.AvecJetons;
  c.JetonAcces = jetons.JetonAcces;
  c.JetonActualisation = jetons.JetonActualisation;
  c.ExpirationJetonAcces = jetons.ExpirationJetonAcces;
}

std::unique_ptr<TRecuperateurJetonsOAuth2ClientGraphique> TFicheConfigOAuthSmtp::Recuperateur(
    const QString& explications) const {
  // Reads the model, not the controls, so callers save the editors first. A new object is made for
  // each request and carries the settings of that moment.
  const TypeConfigOAuthSmtp& c = FModele.Config();
  return std::make_unique<TRecuperateurJetonsOAuth2ClientGraphique>(
      FAttente.get(), FSessionHttp, c.Scenario, FUrlPasserelle, c.PointTermAutorisation, c.PointTermPeripherique,
      c.PointTermJeton, c.IdClient, c.SecretClient, c.Etendue, FModele.LoginHint(), c.Pkce, explications,
      FSelPasserelle);
}

void TFicheConfigOAuthSmtp::btnDemanderJetonsClick() {
  EnregistrerEditeurs();
  try {
    // Raised inside the try so that incomplete settings reach the user through the same message as
    // a failed request. The second argument is false here and true for a refresh.
    if (ParametresIncomplets(FModele.Config(), false)) throw Exception(SConfigOAuthIncomplete.Charger());
    const auto recuperateur = Recuperateur(SExplicationsAuthOAuth.Charger());
    TypeJetonsOAuth jetons = Jetons();
    const bool ok = FModele.Scenario() == TypeScenarioOAuth::soaCodeGrant
                        ? recuperateur->DemanderJetonsCodeGrant(this, FTraceur, jetons)
                        : recuperateur->DemanderJetonsDeviceGrant(this, FTraceur, jetons);
    // A request that returns false ends quietly, with no message and the former tokens kept.
    if (!ok) return;
    // Stored before MajVisibilite, because the token text and the state of the refresh button are
    // computed from the model.
    AffecterJetons(jetons);
    MajVisibilite();
    AfficherInformation(SJetonsOAuthObtenus.Charger(), QString());
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), QString());
  }
}

void TFicheConfigOAuthSmtp::btnActualiserJetonsClick() {
  EnregistrerEditeurs();
  try {
    if (ParametresIncomplets(FModele.Config(), true)) throw Exception(SConfigOAuthIncomplete.Charger());
    TypeJetonsOAuth jetons = Jetons();
    // Needs no explanation text, hence the empty string. No result is read, so a failure is told
    // to the user when it comes as an Exception, which also skips storing the copy.
    Recuperateur(QString())->ActualiserJetons(jetons);
    AffecterJetons(jetons);
    MajVisibilite();
    AfficherInformation(SJetonsOAuthActualises.Charger(), QString());
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), QString());
  }
}

void TFicheConfigOAuthSmtp::btnTestEMailClick() {
  EnregistrerEditeurs();
  // Runs on the parameters of the model, which the save above has just brought in line with the
  // controls, so unconfirmed settings can be tried before the form is validated.
  const IPtr<IResultat> resultat =
      TesterEnvoiEMailInterruptible(FInformationApplication.get(), FModele.Parametres(), FAttente.get(), nullptr,
                                    FTraceur, STesterEnvoiEMails.Charger());
  // Three outcomes: an error result is shown with the connection failure text, another result
  // shows its own text, and no result at all counts as success.
  if (resultat && resultat->EstErreur())
    AfficherResultat(resultat.get(), SConnexionSmtpEchoueeTest.Charger());
  else
    AfficherMessage(resultat ? resultat->GetTexte() : SSuccesTestEMail.Charger());
}

void TFicheConfigOAuthSmtp::lbEnSavoirPlusClick() {
  LancerProcessus(UrlRedirectionPage(FInformationApplication.get(), u"configuration_oauth"_qs, u"fr"_qs, QString()), {},
                  QString(), u"open"_qs, false, kAffichageNormal, true, this);
}

}  // namespace orvane
