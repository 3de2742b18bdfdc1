/*
 * Edits the SMTP settings of a mail configuration, in a frame that can be embedded and in a modal
 * form around it. The frame keeps a working configuration, FParametres; ChargerControles writes a
 * configuration into the controls and EnregistrerControles reads the controls back into it. The
 * server query and the OAuth form first store the controls, so both start from what is on screen.
 * MajVisibilite derives the enabled panels from the server name and the chosen options. The modal
 * form adds a sorted list of profiles that can be loaded into the frame, and closes with
 * kResultatOk when the frame's Valider accepts the entries.
 */
#include "mail/ecrans/frame_parametres_messagerie.h"

#include "application/boucle/modificateurs_clavier.h"
#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"
#include "mail/ecrans/fiche_config_oauth_smtp.h"
#include "mail/envoi/interrogation_serveur_smtp.h"
#include "mail/parametres/modele_config_oauth_smtp.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/attentes/attente_interruptible.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"

#include <QCheckBox>
#include <QCollator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// The icon-font glyph of the settings buttons.
constexpr uint32_t kGlypheParametresMessagerie = 61459;
// 587 is the standard mail submission port. The spin box shows it until the constructor's last
// call, ChargerControles, writes the configuration's own port.
constexpr int32_t kPortSmtpParDefaut = 587;

// Exactly Shift and Ctrl held down.
bool MajCtrlSeulesFrameParametresMessagerie() {
  return ModificateursClavier() == (kModificateurMaj | kModificateurCtrl);
}

TOvLabel* LibelleFrameParametresMessagerie(QWidget* parent, const QString& texte) {
  auto* libelle = new TOvLabel(parent);
  libelle->setText(texte);
  libelle->setWordWrap(true);
  return libelle;
}

// A labelled edit on a row of the column.
QLineEdit* LigneEdit(QWidget* parent, QVBoxLayout* colonne, const QString& libelle) {
  // The row is created without a parent and gets one when addLayout puts it in the column. The
  // stretch of 1 gives the spare width to the edit, not to the label.
  auto* ligne = new QHBoxLayout;
  ligne->addWidget(LibelleFrameParametresMessagerie(parent, libelle));
  auto* edit = new QLineEdit(parent);
  ligne->addWidget(edit, 1);
  colonne->addLayout(ligne);
  return edit;
}

// A panel whose children are stacked top to bottom.
QWidget* Panneau(QWidget* parent, QVBoxLayout*& disposition, int32_t retrait = 0) {
  // Hands the new layout back through disposition, whatever it held before. The caller must still
  // add the returned panel to its own column.
  auto* panneau = new QWidget(parent);
  disposition = new QVBoxLayout(panneau);
  disposition->setContentsMargins(retrait, 0, 0, 0);
  return panneau;
}

}  // namespace

// Builds the controls, connects them, then fills them from the configuration. The sender's address
// is kept as the default login, for configurations that hold no login.
TFrameParametresMessagerie::TFrameParametresMessagerie(QWidget* owner, IInformationApplication* informationApplication,
                                                       ISessionsClientsHttp* sessions, IAttente* attente,
                                                       const TypeParametresSmtp& parametres, bool anciennesVersionsTLS)
    : TOvSkinFrame(owner),
      FInformationApplication(informationApplication),
      FSessions(sessions),
      FAttente(attente),
      FParametres(parametres),
      FAnciennesVersionsTLS(anciennesVersionsTLS),
      FLoginParDefaut(GetInfoExpediteur(parametres).NomEtAdresse.Adresse) {
  // The SMTP part goes through Dupliquer here, as it does in Charger and on the way out in
  // Enregistrer.
  FParametres.ConfigSmtp = Dupliquer(parametres.ConfigSmtp);

  FGbServeurSmtp = new QGroupBox(SServeurSmtp.Charger(), this);
  auto* serveur = new QVBoxLayout(FGbServeurSmtp);
  serveur->addWidget(LibelleFrameParametresMessagerie(FGbServeurSmtp, SSpecifiezServeurSmtp.Charger()));
  FEditSmtp = new QLineEdit(FGbServeurSmtp);
  serveur->addWidget(FEditSmtp);
  serveur->addWidget(LibelleFrameParametresMessagerie(FGbServeurSmtp, SSpecifiezPortSmtp.Charger()));
  FEditPortSmtp = new QSpinBox(FGbServeurSmtp);
  // These bounds make the cast to uint16_t in EnregistrerControles lossless. A stored port of 0 is
  // brought up to 1 by the spin box when it is loaded.
  FEditPortSmtp->setRange(1, 65535);
  FEditPortSmtp->setSingleStep(1);
  FEditPortSmtp->setValue(kPortSmtpParDefaut);
  serveur->addWidget(FEditPortSmtp);
  FBtnInterroger = new TOvButton(FGbServeurSmtp);
  FBtnInterroger->setText(SInterrogerServeurSmtp.Charger());
  serveur->addWidget(FBtnInterroger);

  FGbConfig = new QGroupBox(SConfigurationClientSmtp.Charger(), this);
  auto* config = new QVBoxLayout(FGbConfig);
  auto* ligneDelai = new QHBoxLayout;
  ligneDelai->addWidget(LibelleFrameParametresMessagerie(FGbConfig, SDelaiAttenteServeur.Charger()));
  FRegletteTimeout = new TOvTrackBar(FGbConfig);
  FRegletteTimeout->setOrientation(Qt::Horizontal);
  // The slider counts in seconds while the configuration's TimeOut is in milliseconds; the
  // conversion is made in ChargerControles and EnregistrerControles.
  FRegletteTimeout->SetMin(kDelaiSmtpMinSecondes);
  FRegletteTimeout->SetMax(kDelaiSmtpMaxSecondes);
  ligneDelai->addWidget(FRegletteTimeout, 1);
  FLblValeurTimeout = LibelleFrameParametresMessagerie(FGbConfig, QString());
  ligneDelai->addWidget(FLblValeurTimeout);
  config->addLayout(ligneDelai);
  FCbChiffrement = new QCheckBox(SChiffrerCommunicationTls.Charger(), FGbConfig);
  FCbChiffrement->setChecked(true);
  config->addWidget(FCbChiffrement);
  QVBoxLayout* chiffrement = nullptr;
  FPanelChiffrement = Panneau(FGbConfig, chiffrement, 16);
  // Qt makes radio buttons with the same parent exclusive. The two TLS modes share this panel and
  // the two authentication modes share another, so a choice in one pair does not clear the other.
  FRbTLSExplicite = new QRadioButton(STlsExplicite.Charger(), FPanelChiffrement);
  FRbTLSExplicite->setChecked(true);
  FRbTLSImplicite = new QRadioButton(STlsImplicite.Charger(), FPanelChiffrement);
  FCbAnciennesVersions = new QCheckBox(SAutoriserAnciennesVersionsTlsSmtp.Charger(), FPanelChiffrement);
  chiffrement->addWidget(FRbTLSExplicite);
  chiffrement->addWidget(FRbTLSImplicite);
  chiffrement->addWidget(FCbAnciennesVersions);
  config->addWidget(FPanelChiffrement);
  FCbAuthentification = new QCheckBox(SServeurRequiertAuthentification.Charger(), FGbConfig);
  config->addWidget(FCbAuthentification);
  QVBoxLayout* authentification = nullptr;
  FPanelAuthentification = Panneau(FGbConfig, authentification, 16);
  FEditNomCompte = LigneEdit(FPanelAuthentification, authentification, SIdentifiantSmtp.Charger());
  FRbIdMdp = new QRadioButton(SAuthentificationIdMdp.Charger(), FPanelAuthentification);
  FRbIdMdp->setChecked(true);
  authentification->addWidget(FRbIdMdp);
  QVBoxLayout* motDePasse = nullptr;
  FPanelMotDePasse = Panneau(FPanelAuthentification, motDePasse, 16);
  FEditMotDePasse = LigneEdit(FPanelMotDePasse, motDePasse, SMotDePasseSmtp.Charger());
  FEditMotDePasse->setEchoMode(QLineEdit::Password);
  FLblMdpGMail = LibelleFrameParametresMessagerie(FPanelMotDePasse, SAvertissementMdpGMail.Charger());
  motDePasse->addWidget(FLblMdpGMail);
  authentification->addWidget(FPanelMotDePasse);
  // The parent must stay FPanelAuthentification, the same as for FRbIdMdp, or the two buttons
  // would stop excluding each other.
  FRbOAuth = new QRadioButton(SAuthentificationOAuth.Charger(), FPanelAuthentification);
  authentification->addWidget(FRbOAuth);
  FPanelOAuth = new QWidget(FPanelAuthentification);
  auto* oauth = new QHBoxLayout(FPanelOAuth);
  oauth->setContentsMargins(16, 0, 0, 0);
  FLblOAuth = LibelleFrameParametresMessagerie(FPanelOAuth, QString());
  FBtnOAuth = new TOvFlatBoutonImage(FPanelOAuth);
  FBtnOAuth->SetGlyph(kGlypheParametresMessagerie, QColor());
  oauth->addWidget(FLblOAuth, 1);
  oauth->addWidget(FBtnOAuth);
  authentification->addWidget(FPanelOAuth);
  config->addWidget(FPanelAuthentification);

  auto* colonne = new QVBoxLayout(this);
  colonne->addWidget(FGbServeurSmtp);
  colonne->addWidget(FGbConfig);
  colonne->addStretch(1);

  // Also fires on setText, so loading a configuration that changes the server name already updates
  // the panels.
  connect(FEditSmtp, &QLineEdit::textChanged, this, [this] { MajVisibilite(); });
  connect(FRegletteTimeout, &QSlider::valueChanged, this, [this] { MettreAJourLabelValeurTimeout(); });
  // The casts give the braced list one element type. The clicked signal comes from the user and
  // not from setChecked, which is why ChargerControles calls MajVisibilite itself. The TLS mode
  // buttons are left out because no enabling depends on them.
  for (QAbstractButton* b :
       {static_cast<QAbstractButton*>(FRbIdMdp), static_cast<QAbstractButton*>(FRbOAuth),
        static_cast<QAbstractButton*>(FCbChiffrement), static_cast<QAbstractButton*>(FCbAuthentification)})
    connect(b, &QAbstractButton::clicked, this, [this] { MajVisibilite(); });
  connect(FBtnInterroger, &QPushButton::clicked, this, [this] { btnInterrogerClick(); });
  connect(FBtnOAuth, &QToolButton::clicked, this, [this] { btnOAuthClick(); });

  // Comes last because it writes to the controls created above and relies on their connections.
  ChargerControles(FParametres.ConfigSmtp);
}

TFrameParametresMessagerie::~TFrameParametresMessagerie() = default;

// Writes a configuration into the controls without touching FParametres; what is shown reaches
// FParametres at the next EnregistrerControles.
void TFrameParametresMessagerie::ChargerControles(const TypeConfigSmtp& config) {
  FEditSmtp->setText(config.NomServeur);
  FEditPortSmtp->setValue(config.PortTcpServeur);
  // Whole seconds, then held within the slider's bounds: 45500 ms gives 45 if the bounds allow it,
  // and saving then writes back 45000.
  FRegletteTimeout->SetPosition(
      static_cast<int32_t>(std::clamp<int64_t>(config.TimeOut / 1000, kDelaiSmtpMinSecondes, kDelaiSmtpMaxSecondes)));
  // Called directly because valueChanged is not emitted when the slider already stands at that
  // position, which would leave the label empty on the first load.
  MettreAJourLabelValeurTimeout();
  FCbChiffrement->setChecked(!config.SansChiffrement);
  (config.TLSImplicite ? FRbTLSImplicite : FRbTLSExplicite)->setChecked(true);
  // When old TLS versions are not offered, the box is hidden and also unchecked, so
  // EnregistrerControles reads false from it whatever the configuration held.
  FCbAnciennesVersions->setVisible(FAnciennesVersionsTLS);
  FCbAnciennesVersions->setChecked(FAnciennesVersionsTLS && config.AccepterAnciennesVersionsTLS);
  FCbAuthentification->setChecked(config.AvecAuthentification);
  (config.GenreAuthentification == TypeGenreAuthentificationSmtp::gasOAuth ? FRbOAuth : FRbIdMdp)->setChecked(true);
  // A value never set (a default configuration's) holds no bytes: empty.
  const auto clair = [](const auto& valeur) { return valeur.FValeurChiffree.isEmpty() ? QString() : valeur.EnClair(); };
  const QString login = clair(config.Identifiant);
  // The fallback is the sender's address given to the constructor, even when the configuration
  // comes from a profile. It becomes ordinary text in the edit and is saved like a typed login.
  FEditNomCompte->setText(login.isEmpty() ? FLoginParDefaut : login);
  FEditMotDePasse->setText(clair(config.MotDePasse));
  FLblOAuth->setText(config.ConfigOAuth.AvecJetons ? SAvecJetonsOAuth.Charger() : SSansJetonOAuth.Charger());
  // Needed even though textChanged is connected: the setChecked calls above emit no clicked
  // signal, and an unchanged server name emits nothing.
  MajVisibilite();
}

// Reads the controls into FParametres without checking them. ConfigOAuth has no control of its own
// and is left as it is; btnOAuthClick and Charger are what replace it.
void TFrameParametresMessagerie::EnregistrerControles() {
  TypeConfigSmtp& c = FParametres.ConfigSmtp;
  // The server name is trimmed, whereas the login and password below are taken exactly as typed.
  c.NomServeur = FEditSmtp->text().trimmed();
  c.PortTcpServeur = static_cast<uint16_t>(FEditPortSmtp->value());
  c.TimeOut = int64_t{FRegletteTimeout->Position()} * 1000;
  c.SansChiffrement = !FCbChiffrement->isChecked();
  c.TLSImplicite = FRbTLSImplicite->isChecked();
  c.AccepterAnciennesVersionsTLS = FCbAnciennesVersions->isChecked();
  c.AvecAuthentification = FCbAuthentification->isChecked();
  c.GenreAuthentification = FRbIdMdp->isChecked() ? TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse
                                                  : TypeGenreAuthentificationSmtp::gasOAuth;
  c.Identifiant = TypeLoginChiffre::Create(FEditNomCompte->text());
  c.MotDePasse = TypeMotDePasseChiffre::Create(FEditMotDePasse->text());
  // Set at each transfer, so also before a server query or the opening of the OAuth form, not just
  // on final validation.
  c.Confirmes = true;
}

// Replaces the whole SMTP configuration, its OAuth part included, and discards unsaved entries.
// The rest of FParametres, such as the sender, stays.
void TFrameParametresMessagerie::Charger(const TypeConfigSmtp& config) {
  FParametres.ConfigSmtp = Dupliquer(config);
  ChargerControles(FParametres.ConfigSmtp);
}

// Returns whatever the controls hold, without calling Valider; a caller that needs the mandatory
// fields filled in must call it first.
TypeConfigSmtp TFrameParametresMessagerie::Enregistrer() {
  EnregistrerControles();
  return Dupliquer(FParametres.ConfigSmtp);
}

// Stops at the first missing field, gives it the focus and tells the user. An empty password is
// accepted, and the port needs no check because its spin box bounds it.
bool TFrameParametresMessagerie::Valider() {
  if (FEditSmtp->text().isEmpty()) {
    FEditSmtp->setFocus();
    AfficherInformation(SNomServeurSmtpObligatoire.Charger(), QString());
    return false;
  }
  // The login is mandatory for both authentication modes, OAuth included, but not when
  // authentication is off.
  if (FCbAuthentification->isChecked() && FEditNomCompte->text().isEmpty()) {
    FEditNomCompte->setFocus();
    AfficherInformation(SIdentifiantSmtpObligatoire.Charger(), QString());
    return false;
  }
  return true;
}

void TFrameParametresMessagerie::MettreAJourLabelValeurTimeout() {
  FLblValeurTimeout->setText(Format(SValeurDelaiSecondes, {FRegletteTimeout->Position()}));
}

// Recomputes the enabling from the controls alone, so it can be called at any time and in any
// number.
void TFrameParametresMessagerie::MajVisibilite() {
  const QString nom = FEditSmtp->text().trimmed();
  // Done before the early return below, so the warning also disappears when the name is cleared.
  // Case and surrounding spaces do not matter.
  FLblMdpGMail->setVisible(nom.compare(QString::fromUtf16(kHoteSmtpGMail), Qt::CaseInsensitive) == 0);
  const bool actif = FGbServeurSmtp->isEnabled() && !nom.isEmpty();
  FBtnInterroger->setEnabled(actif);
  if (FGbConfig->isEnabled() != actif) FGbConfig->setEnabled(actif);
  // The inner panels can keep their state: Qt disables the children of a disabled group box with
  // it.
  if (!actif) return;
  FPanelChiffrement->setEnabled(FCbChiffrement->isChecked());
  FPanelAuthentification->setEnabled(FCbAuthentification->isChecked());
  // The whole authentication panel is disabled at this point, so the choice between password and
  // OAuth has no visible effect.
  if (!FCbAuthentification->isChecked()) return;
  FPanelMotDePasse->setEnabled(FRbIdMdp->isChecked());
  FPanelOAuth->setEnabled(FRbOAuth->isChecked());
}

// Queries the server with the settings on screen, then shows the settings found. They go to the
// controls and not to FParametres, so the user can still change them before they are saved.
void TFrameParametresMessagerie::btnInterrogerClick() {
  EnregistrerControles();
  // The keys are read at the click, before any waiting window opens, and passed to the callback
  // that also receives the errors below.
  const IPtr<TCallBackClientSmtpInterrogateurServeur> rappel(
      Creer<TCallBackClientSmtpInterrogateurServeur>(MajCtrlSeulesFrameParametresMessagerie()));
  try {
    TypeInterrogationServeurSmtp r;
    if (FAttente) {
      // The box offers "Interrompre" (and Escape): a silent server is left at once.
      const IPtr<TAttenteInterruptible> attente =
          Creer<TAttenteInterruptible>(FAttente.get(), SInterrogerServeurSmtp.Charger());
      // Ends the wait on leaving the block, also when the query throws. Declared after attente, it
      // is destroyed before it, so its pointer is still valid.
      struct Fin {
        TAttenteInterruptible* a;
        ~Fin() { a->Terminer(); }
      } fin{attente.get()};
      r = InterrogerServeurSmtp(FParametres.ConfigSmtp, rappel.get(), attente.get());
    } else {
      const IPtr<IProgression> progression = NouvelleProgression(OvPOInfinie, SInterrogerServeurSmtp.Charger());
      if (progression) progression->Afficher();
      // Same role as Fin, for the case without a wait object. The progression may be null, hence
      // the test here and before Afficher.
      struct Arret {
        IProgression* p;
        ~Arret() {
          if (p) p->Masquer();
        }
      } arret{progression.get()};
      r = InterrogerServeurSmtp(FParametres.ConfigSmtp, rappel.get(), nullptr);
    }
    // Old TLS versions are accepted only when the user says so.
    r.ConfigSmtp.AccepterAnciennesVersionsTLS = FParametres.ConfigSmtp.AccepterAnciennesVersionsTLS;
    // If the frame does not offer old versions, the negotiation is reported as an error, yet the
    // settings found are still loaded with the option off. Otherwise the user's answer decides:
    // anything but kResultatOui clears the option, even if it was checked before the query.
    if (r.AncienneVersionTls) {
      if (!FAnciennesVersionsTLS)
        rappel->TraiterErreur(SAncienneVersionTlsNegociee.Charger());
      else
        r.ConfigSmtp.AccepterAnciennesVersionsTLS =
            DemanderConfirmation(
                SAncienneVersionTlsNegociee.Charger() + u"\r\n"_qs + SAccepterAnciennesVersionsTls.Charger(),
                SInterrogerServeurSmtp.Charger()) == kResultatOui;
    }
    // Not reached when the query throws an Exception, so the controls then keep what the user had
    // entered.
    ChargerControles(r.ConfigSmtp);
  } catch (const Exception& e) {
    rappel->TraiterErreur(e.Message());
  }
  // Placed after the try block so that it runs both after a success and after an error reported by
  // the catch.
  rappel->Terminer();
}

// Opens the OAuth form on the current settings and keeps the OAuth configuration it returns.
void TFrameParametresMessagerie::btnOAuthClick() {
  // Read first, while the keys of the click are still held; used for the scenario choice and
  // passed to the form.
  const bool majCtrl = MajCtrlSeulesFrameParametresMessagerie();
  // The scenario is shown when it is not the code grant one, so that an unusual setting stays
  // visible, or when Shift and Ctrl ask for it.
  const bool afficherScenario =
      FParametres.ConfigSmtp.ConfigOAuth.Scenario != TypeScenarioOAuth::soaCodeGrant || majCtrl;
  EnregistrerControles();
  const TypeApplicationsOAuthPredefinies applications = ApplicationsOAuthPredefinies();
  TFicheConfigOAuthSmtp fiche(window(), FInformationApplication.get(), FSessions ? FSessions->GetSession() : nullptr,
                              FAttente.get(), FParametres, applications.UrlPasserelle, afficherScenario, nullptr,
                              applications, majCtrl);
  if (fiche.ExecuterModal() != kResultatOk) return;
  // Just the OAuth part is taken back. The controls are not reloaded, so the label must be
  // refreshed here by hand.
  FParametres.ConfigSmtp.ConfigOAuth = fiche.ConfigOAuth();
  FLblOAuth->setText(FParametres.ConfigSmtp.ConfigOAuth.AvecJetons ? SAvecJetonsOAuth.Charger()
                                                                   : SSansJetonOAuth.Charger());
}

TFicheConfigurationSmtp::TFicheConfigurationSmtp(QWidget* owner, IInformationApplication* informationApplication,
                                                 ISessionsClientsHttp* sessions, IAttente* attente,
                                                 IServiceProfilsMessagerie* profils,
                                                 const TypeParametresSmtp& parametres, bool anciennesVersionsTLS)
    : TOvSkinForm(owner) {
  setWindowTitle(SCaptionConfigurationSmtp.Charger());
  FFrame =
      new TFrameParametresMessagerie(this, informationApplication, sessions, attente, parametres, anciennesVersionsTLS);
  // Profiles are optional: without a service, or when reading them throws an Exception, the list
  // stays empty and the form still opens without its profile button.
  if (profils) {
    try {
      FProfils = profils->RecupererListe();
    } catch (const Exception&) {
      FProfils.clear();
    }
  }
  // Sorts the names by the rules of the default locale rather than by character codes. Profiles
  // with equal names keep the order in which the service gave them.
  QCollator collateur;
  collateur.setCaseSensitivity(Qt::CaseSensitive);
  std::stable_sort(FProfils.begin(), FProfils.end(),
                   [&collateur](const TypeProfilMessagerie& a, const TypeProfilMessagerie& b) {
                     return collateur.compare(a.Nom, b.Nom) < 0;
                   });
  FBtnProfils = new TOvButton(this);
  FBtnProfils->setText(SRecupererProfilEnvoi.Charger());
  FBtnProfils->setVisible(!FProfils.empty());
  FBtnAnnuler = new TOvButton(this);
  FBtnAnnuler->setText(SAnnulerConfigurationSmtp.Charger());
  FBtnValider = new TOvButton(this);
  FBtnValider->setText(SValiderConfigurationSmtp.Charger());

  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(FBtnAnnuler);
  boutons->addWidget(FBtnValider);
  auto* colonne = new QVBoxLayout(this);
  colonne->addWidget(FFrame, 1);
  colonne->addWidget(FBtnProfils, 0, Qt::AlignLeft);
  colonne->addLayout(boutons);

  // The menu is rebuilt at each click and lives for the duration of exec. Each action carries its
  // index in the sorted list, which ChoisirProfil expects.
  connect(FBtnProfils, &QPushButton::clicked, this, [this] {
    QMenu menu(this);
    for (int32_t i = 0; i < static_cast<int32_t>(FProfils.size()); ++i)
      menu.addAction(FProfils[static_cast<size_t>(i)].Nom, this, [this, i] { ChoisirProfil(i); });
    menu.exec(FBtnProfils->mapToGlobal(FBtnProfils->rect().bottomLeft()));
  });
  // Cancelling skips Valider, so the form can be left with mandatory fields empty.
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  connect(FBtnValider, &QPushButton::clicked, this, [this] { BtnValiderClick(); });
  adjustSize();
}

TFicheConfigurationSmtp::~TFicheConfigurationSmtp() = default;

// An index outside the list is ignored and leaves the frame unchanged. A valid one overwrites the
// SMTP entries on screen with the profile's, without asking for confirmation.
void TFicheConfigurationSmtp::ChoisirProfil(int32_t indice) {
  if (indice < 0 || indice >= static_cast<int32_t>(FProfils.size())) return;
  FFrame->Charger(FProfils[static_cast<size_t>(indice)].ConfigSmtp);
}

// A refused validation leaves the form open, with the focus on the field to fill in. Accepting
// does not store the controls; the frame's Enregistrer does that.
void TFicheConfigurationSmtp::BtnValiderClick() {
  if (FFrame->Valider()) SetModalResult(kResultatOk);
}

// The names come in the sorted order, so a position in this list is also the index to give to
// ChoisirProfil.
QStringList TFicheConfigurationSmtp::NomsProfils() const {
  QStringList noms;
  for (const TypeProfilMessagerie& p : FProfils) noms << p.Nom;
  return noms;
}

}  // namespace orvane
