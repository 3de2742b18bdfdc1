// The SMTP settings frame and form offscreen: the controls loaded from and
// saved into the settings, the visibility rules, the checks, and the probe
// of scripted SMTP servers started on 127.0.0.1.
#include "mail/ecrans/frame_parametres_messagerie.h"

#include "application/boucle/modificateurs_clavier.h"
#include "application/messages/message_simple.h"
#include "foundation/crypto/identification_tls.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/systeme/chemins.h"
#include "foundation/values/instants.h"
#include "testing/application_essai.h"
#include "testing/certificats_essai.h"
#include "testing/ecrans/attente_interrompue_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/information_application_essai.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_smtp_scripte_essai.h"
#include "ui/controls/controles_skin.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <memory>
#include <vector>

namespace orvane {
namespace {

// Checks the SMTP settings by a round trip: settings are built in memory, given to a real frame or
// form, changed through its controls as a user would, and read back with what was shown. Two
// helpers build the settings, and the base fixture makes the frame and captures the messages. A
// derived fixture adds certificates so that the probe can talk to scripted servers on the
// loopback. Servers, queued answers and keyboard hooks have to be in place before the probe is
// started, because the call returns only once the probe has ended.
TypeParametresSmtp ParametresFrameParametresMessagerie(const TypeConfigSmtp& config,
                                                       const QString& expediteur = u"vie.scolaire@lycee.fr"_qs) {
  TypeParametresSmtp p{ComptesExpediteurParDefaut(), config};
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = {u"Vie scolaire"_qs, expediteur};
  p.ComptesExpediteur.InfoExpediteurs = {compte};
  // The account in use is named by the address of the only sender in the list.
  // ChargerEtEnregistrer relies on it: this address appears as the login when the settings hold
  // none.
  p.ComptesExpediteur.CompteUtilise = expediteur;
  InitialiserValeursChiffrees(p);
  return p;
}

TypeConfigSmtp Config(const QString& serveur, uint16_t port = 587) {
  TypeConfigSmtp c = ConfigSmtpParDefaut();
  InitialiserValeursChiffrees(c);
  // Set after the defaults and the initialisation, so that the caller's server and port are what
  // remain.
  c.NomServeur = serveur;
  c.PortTcpServeur = port;
  return c;
}

// A new fixture is built for each test, so messages do not pass from one test to the next. They do
// pass from one case to the next inside a loop, which is why the loops that check messages clear
// the list first.
class FrameParametresMessagerie : public testing::Test {
 protected:
  // The hook is set through a free function and would outlast the test that set it. Putting an
  // empty one back here, which gtest does even after a failed ASSERT, keeps the Shift+Ctrl of
  // ErreurEtTrace out of later tests.
  void TearDown() override { DefinirCrochetModificateursClavier({}); }

  // The frame gets bare pointers to objects that the fixture holds, so a frame has to be destroyed
  // before the fixture; keeping it in a local variable of the test does that.
  std::unique_ptr<TFrameParametresMessagerie> Frame(const TypeConfigSmtp& config, bool anciennesVersions = true) {
    return std::make_unique<TFrameParametresMessagerie>(nullptr, identite_.get(), nullptr, attente_.get(),
                                                        ParametresFrameParametresMessagerie(config), anciennesVersions);
  }
  // The text of the last message shown.
  QString DernierMessage() const { return messages_->Messages.isEmpty() ? QString() : messages_->Messages.last(); }

  // Members are built in this order and destroyed in reverse, so the temporary roots exist before
  // the other members and outlive them.
  test::TRacinesTemporaires racines_;
  test::TMessagesProgramme messages_;
  IPtr<IInformationApplication> identite_{Creer<test::TInformationApplicationTemoin>(u"Velmo"_qs, TypeVersion{24})};
  IPtr<TAttenteApplicationSansFenetre> attente_{Creer<TAttenteApplicationSansFenetre>()};
};

// The time-out shown in seconds within the track bar's range and saved back
// in milliseconds; an empty login shows the sender's address; the rest of
// the settings go back as they came.
TEST_F(FrameParametresMessagerie, ChargerEtEnregistrer) {
  struct Cas {
    int64_t delai;
    QString secondes;
    int64_t enregistre;
  };
  // The range is 10 to 60 seconds: 5000 ms is raised to 10 s and saved as 10000, 120000 ms is
  // lowered to 60 s and saved as 60000, while 25000 ms lies inside and comes back unchanged.
  for (const Cas& c : std::vector<Cas>{
           {5000, u"10 secondes"_qs, 10000}, {120000, u"60 secondes"_qs, 60000}, {25000, u"25 secondes"_qs, 25000}}) {
    SCOPED_TRACE(c.delai);
    TypeConfigSmtp config = Config(u"smtp.lycee.fr"_qs, 465);
    config.TimeOut = c.delai;
    config.TLSImplicite = true;
    config.AvecAuthentification = true;
    config.AccepterAnciennesVersionsTLS = true;
    config.MotDePasse = TypeMotDePasseChiffre::Create(u"s3cret"_qs);
    const auto frame = Frame(config);
    EXPECT_EQ(frame->LabelValeurTimeout()->text(), c.secondes);
    EXPECT_EQ(frame->EditNomCompteSMTP()->text(), u"vie.scolaire@lycee.fr"_qs);
    EXPECT_TRUE(frame->RbTLSImplicite()->isChecked());
    EXPECT_TRUE(frame->CbAccepterAnciennesVersionsTLS()->isChecked());
    // The blanks around the name are typed on purpose: saving strips them.
    frame->EditSmtp()->setText(u"  smtp.autre.fr "_qs);
    const TypeConfigSmtp lu = frame->Enregistrer();
    EXPECT_EQ(lu.TimeOut, c.enregistre);
    EXPECT_EQ(lu.NomServeur, u"smtp.autre.fr"_qs);
    EXPECT_EQ(lu.PortTcpServeur, 465);
    EXPECT_TRUE(lu.TLSImplicite);
    EXPECT_FALSE(lu.SansChiffrement);
    EXPECT_TRUE(lu.AvecAuthentification);
    // The settings came with no login. The sender's address shown in its place is read back from
    // the box and becomes a stored login.
    EXPECT_EQ(lu.Identifiant.EnClair(), u"vie.scolaire@lycee.fr"_qs);
    EXPECT_EQ(lu.MotDePasse.EnClair(), u"s3cret"_qs);
    EXPECT_TRUE(lu.Confirmes);
  }
  // Old versions not offered: the box is hidden and never saved checked.
  TypeConfigSmtp config = Config(u"smtp.lycee.fr"_qs);
  config.AccepterAnciennesVersionsTLS = true;
  // A login already stored wins over the sender's address, the other branch of the rule seen in
  // the loop above.
  config.Identifiant = TypeLoginChiffre::Create(u"jean"_qs);
  const auto frame = Frame(config, false);
  // The frame is never shown here, so isVisible() would be false for every control; isHidden()
  // tells whether this one was hidden explicitly.
  EXPECT_TRUE(frame->CbAccepterAnciennesVersionsTLS()->isHidden());
  EXPECT_EQ(frame->EditNomCompteSMTP()->text(), u"jean"_qs);
  EXPECT_FALSE(frame->Enregistrer().AccepterAnciennesVersionsTLS);
}

// The server name enables the probe and the client's settings; each box
// enables its panel; the Gmail warning follows the host in any case.
TEST_F(FrameParametresMessagerie, Visibilite) {
  TypeConfigSmtp config = Config(u"smtp.lycee.fr"_qs);
  config.AvecAuthentification = true;
  const auto frame = Frame(config);
  EXPECT_TRUE(frame->BtnInterroger()->isEnabled());
  EXPECT_TRUE(frame->GbConfig()->isEnabled());
  EXPECT_TRUE(frame->PanelMotDePasse()->isEnabled());
  EXPECT_FALSE(frame->PanelOAuth()->isEnabled());
  // click() acts as a user would and does nothing on a disabled button, so the OAuth choice is
  // made while the authentication panel is still enabled.
  frame->RbOAuth()->click();
  EXPECT_FALSE(frame->PanelMotDePasse()->isEnabled());
  EXPECT_TRUE(frame->PanelOAuth()->isEnabled());
  frame->CheckBoxRequiertAuthentification()->click();
  EXPECT_FALSE(frame->PanelAuthentification()->isEnabled());
  frame->CbChiffrement()->click();
  EXPECT_FALSE(frame->PanelChiffrement()->isEnabled());
  // For enabling the controls, a name of blanks counts as no name, whereas Valider accepts one, as
  // the last case of Validation shows.
  frame->EditSmtp()->setText(u"   "_qs);
  EXPECT_FALSE(frame->BtnInterroger()->isEnabled());
  EXPECT_FALSE(frame->GbConfig()->isEnabled());
  frame->EditSmtp()->setText(u"smtp.lycee.fr"_qs);
  EXPECT_TRUE(frame->GbConfig()->isEnabled());
  // The OAuth choice was made before its panel was disabled: disabling a panel does not reset what
  // it holds, and the choice is still saved.
  EXPECT_EQ(frame->Enregistrer().GenreAuthentification, TypeGenreAuthentificationSmtp::gasOAuth);

  // The host is compared whole, without regard to case or surrounding blanks: " SMTP.Gmail.COM  "
  // matches, while "smtp.gmail.com.fr" only begins like the Gmail host and does not.
  for (const auto& [hote, avertissement] : std::vector<std::pair<QString, bool>>{
           {u" SMTP.Gmail.COM  "_qs, true}, {u"smtp.gmail.com.fr"_qs, false}, {u"smtp.lycee.fr"_qs, false}}) {
    frame->EditSmtp()->setText(hote);
    EXPECT_EQ(frame->LbMdpGMail()->isHidden(), !avertissement) << hote.toStdString();
  }
}

// The checks: a name of blanks is a name; a login is needed only with
// authentication; each refusal is shown.
TEST_F(FrameParametresMessagerie, Validation) {
  struct Cas {
    QString serveur, login;
    bool authentification;
    QString message;  // empty: accepted
  };
  const std::vector<Cas> cas = {
      {QString(), u"jean"_qs, true,
       u"Vous devez spécifier le nom ou l'adresse IP du serveur SMTP dans la rubrique \"Courrier sortant (SMTP)\"."_qs},
      {u"smtp.lycee.fr"_qs, QString(), true,
       u"Vous devez spécifier un identifiant pour la connexion au serveur SMTP."_qs},
      {u"smtp.lycee.fr"_qs, QString(), false, QString()},
      {u" "_qs, u" "_qs, true, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.serveur.toStdString() + "/" + c.login.toStdString());
    messages_->Messages.clear();
    TypeConfigSmtp config = Config(c.serveur);
    config.AvecAuthentification = c.authentification;
    const auto frame = Frame(config);
    // Typed after loading, because an empty login in the settings is replaced by the sender's
    // address on the way in; the case of the missing login could not be reached through the
    // settings.
    frame->EditNomCompteSMTP()->setText(c.login);
    EXPECT_EQ(frame->Valider(), c.message.isEmpty());
    EXPECT_EQ(DernierMessage(), c.message.isEmpty() ? QString() : u"0||"_qs + c.message);
  }
}

class InterrogationServeur : public FrameParametresMessagerie {
 protected:
  // Only the root's certificate goes into the store, without its private key. The scripted servers
  // present their own certificate with the intermediate one, which lets the client build the chain
  // up to this root.
  void SetUp() override { OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki_.racine.SansCle().get(), QString()); }

  // The function stored in the script captures the fixture and reads its certificates, so the
  // server must not outlive the fixture.
  void Preparer(test::TServeurSmtpScripteEssai& serveur) const {
    serveur.script.certificat = [this] { return pki_.serveur.AvecCle({&pki_.intermediaire}); };
  }
  static TypeConfigSmtp ConfigLocale(uint16_t port, bool implicite) {
    TypeConfigSmtp c = Config(u"localhost"_qs, port);
    c.TLSImplicite = implicite;
    // Ten seconds is the lowest value the frame keeps, so it passes through loading unchanged.
    c.TimeOut = 10000;
    return c;
  }

  test::TPkiEssai pki_;
};

// The probe learns how each server authenticates and loads the controls
// back; the main loop keeps running meanwhile.
TEST_F(InterrogationServeur, AuthentificationApprise) {
  struct Cas {
    const char* nom;
    bool implicite;
    QList<QByteArray> capacites;
    bool authentification;
    bool oauth;
  };
  const std::vector<Cas> cas = {
      {"TLS implicite, OAuth seul", true, {"AUTH XOAUTH2"}, true, true},
      {"STARTTLS, identifiant", false, {"STARTTLS", "AUTH PLAIN LOGIN"}, true, false},
      {"STARTTLS, sans authentification", false, {"STARTTLS"}, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    messages_->Messages.clear();
    test::TServeurSmtpScripteEssai serveur;
    Preparer(serveur);
    serveur.script.tlsImplicite = c.implicite;
    serveur.script.capacites = c.capacites;
    // The server has to exist before the settings, since its port goes into them. Both sides get
    // the same implicit TLS flag.
    const auto frame = Frame(ConfigLocale(serveur.Port(), c.implicite));
    bool boucle = false;
    // A zero timer fires only when the event loop turns. It is queued before the probe and nothing
    // else here runs the loop, so the flag shows that the probe did.
    QTimer::singleShot(0, [&boucle] { boucle = true; });
    frame->btnInterrogerClick();
    EXPECT_TRUE(boucle);
    EXPECT_EQ(messages_->Messages, QStringList{u"3||La communication a été établie avec succès."_qs});
    // The three cases start from the same authentication settings, so the differences come from
    // what each server announces: XOAUTH2 alone selects OAuth, PLAIN and LOGIN select the
    // password, and no AUTH line unchecks the box.
    EXPECT_EQ(frame->CheckBoxRequiertAuthentification()->isChecked(), c.authentification);
    EXPECT_EQ(frame->RbOAuth()->isChecked(), c.oauth);
    EXPECT_EQ(frame->RbTLSImplicite()->isChecked(), c.implicite);
  }
}

// A server that offers TLS 1.1 only: the user is asked before old versions
// are accepted, and told when the form does not offer them.
TEST_F(InterrogationServeur, AnciennesVersionsTlsDemandees) {
  struct Cas {
    bool offertes;
    int32_t reponse;
    bool acceptees;
  };
  for (const Cas& c : std::vector<Cas>{{true, kResultatOui, true}, {true, kResultatNon, false}, {false, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.offertes << c.reponse);
    messages_->Messages.clear();
    // Zero marks the case where no question is expected. An answer has to be queued before the
    // probe, which asks while it runs.
    if (c.reponse) messages_->Reponses.push_back(c.reponse);
    test::TServeurSmtpScripteEssai serveur;
    Preparer(serveur);
    serveur.script.tlsImplicite = true;
    serveur.script.protocolesTls = SP_PROT_TLS1_1_SERVER;
    serveur.script.capacites = {"AUTH PLAIN"};
    const auto frame = Frame(ConfigLocale(serveur.Port(), true), c.offertes);
    frame->btnInterrogerClick();
    EXPECT_EQ(frame->CbAccepterAnciennesVersionsTLS()->isChecked(), c.acceptees);
    // The answer has to reach the saved settings as well as the box on screen.
    EXPECT_EQ(frame->Enregistrer().AccepterAnciennesVersionsTLS, c.acceptees);
    // Stops here on an empty list, since first() below needs at least one message.
    ASSERT_FALSE(messages_->Messages.isEmpty());
    if (c.offertes) {
      EXPECT_TRUE(messages_->Messages.first().startsWith(u"1|"_qs));
      // Expected after a no as well as a yes: refusing old versions leaves the box unchecked but
      // does not turn the probe into an error.
      EXPECT_EQ(DernierMessage(), u"3||La communication a été établie avec succès."_qs);
    } else {
      EXPECT_EQ(DernierMessage(), u"0||Le serveur SMTP ne négocie qu'une ancienne version de TLS (1.0 ou 1.1)."_qs);
    }
  }
}

// Notes the instant the first wait box hides.
class TMasquageBoite : public QObject {
 public:
  // A filter on the application object sees the events of the program's other objects too, so the
  // box can be watched without a pointer to it. Qt removes the filter when this object is
  // destroyed.
  TMasquageBoite() { QCoreApplication::instance()->installEventFilter(this); }
  TypeInstantCompteur Instant = 0;

 protected:
  bool eventFilter(QObject* cible, QEvent* evenement) override {
    // Zero means that nothing is noted yet, so later boxes that hide do not move the instant. The
    // cast is reached only for Hide events.
    if (Instant == 0 && evenement->type() == QEvent::Hide && dynamic_cast<TOvMerePatience*>(cible))
      Instant = CompteurCourant();
    // The event is only observed; returning true would keep it from its target.
    return false;
  }
};

// A server that accepts the connection and never speaks: the query's box
// offers "Interrompre", which, as Escape, closes it at once, long before
// the time-out, with the interruption as its error.
TEST_F(InterrogationServeur, ServeurMuetInterrompu) {
  for (const bool echap : {false, true}) {
    SCOPED_TRACE(echap ? "Escape" : "Interrompre");
    messages_->Messages.clear();
    test::TServeurSmtpScripteEssai muet;
    muet.script.silenceDesLeDebut = true;
    TypeConfigSmtp config = ConfigLocale(muet.Port(), false);
    // Long enough that a probe ending quickly can only have been ended by the user, even though
    // the frame lowers it to 60 seconds as the first test shows.
    config.TimeOut = 120'000;
    const auto frame = Frame(config);
    // The instant the user leaves.
    TypeInstantCompteur interruption = 0;
    // The user acts only once the server has a connection and the box is on screen; earlier, there
    // would be nothing to interrupt. The instant is kept from the first time both hold, even if
    // the condition is asked again.
    test::TUtilisateurInterrompant utilisateur(echap, [&] {
      if (muet.Connexions() == 0 || !test::TUtilisateurInterrompant::BoiteVisible()) return false;
      if (interruption == 0) interruption = CompteurCourant();
      return true;
    });
    TMasquageBoite masquage;
    const TypeInstantCompteur debut = CompteurCourant();
    frame->btnInterrogerClick();
    EXPECT_TRUE(utilisateur.Interrompu());
    EXPECT_LT(CompteurCourant() - debut, 30'000);
    // Without this stop, a box that never hid would leave zero, and the difference below would
    // mean nothing.
    ASSERT_NE(masquage.Instant, 0);
    EXPECT_LT(masquage.Instant - interruption, 500) << "the box closes with the interruption";
    ASSERT_EQ(messages_->Messages.size(), 1);
    EXPECT_TRUE(messages_->Messages[0].contains(u"Opération interrompue par l'utilisateur."_qs))
        << messages_->Messages[0].toStdString();
    EXPECT_FALSE(test::TUtilisateurInterrompant::BoiteVisible());
  }
}

// A server that cannot be reached: the error is shown and the controls stay;
// with Shift+Ctrl the probe's lines go to its trace file, which the desktop
// then opens.
TEST_F(InterrogationServeur, ErreurEtTrace) {
  // The server lives just long enough to obtain a port. Once the block ends nothing listens on it
  // any more, which gives an address that cannot be reached.
  uint16_t port = 0;
  {
    test::TServeurSmtpScripteEssai ferme;
    port = ferme.Port();
  }
  // The folder of the trace file is created first, so the probe can open its file there.
  ASSERT_TRUE(QDir().mkpath(RepertoireTemporaire()));
  const QString ouvert = racines_.Racine() + u"/ouvert.txt"_qs;
  test::TOuvreurRemplace ouvreur{test::ProgrammeAuxiliaire()};
  // Names the file in which the auxiliary program, standing in for the desktop's opener, writes
  // what it was asked to open. It is set before the probe so that the program finds it when
  // started.
  test::TVariableEnvironnement sortie{"OV_TEST_SORTIE", ouvert.toUtf8()};
  DefinirCrochetModificateursClavier([] { return kModificateurMaj | kModificateurCtrl; });
  const auto frame = Frame(ConfigLocale(port, false));
  frame->btnInterrogerClick();
  ASSERT_EQ(messages_->Messages.size(), 1);
  EXPECT_TRUE(messages_->Messages[0].startsWith(u"0||"_qs));
  EXPECT_FALSE(frame->RbTLSImplicite()->isChecked());
  const QString chemin = RepertoireTemporaire() + u"InterrogateurServeur.log"_qs;
  QFile trace(chemin);
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  // Compares the first line of the message without its three-character prefix: "0||abc\r\ndef"
  // would give "abc".
  EXPECT_TRUE(QString::fromUtf8(trace.readAll()).contains(messages_->Messages[0].mid(3).section(u"\r\n"_qs, 0, 0)));
  // The opener is a separate process, so its file can appear after the probe has returned; the
  // test waits for it.
  ASSERT_TRUE(test::AttendreQue([&] { return QFile::exists(ouvert); }));
  QFile lu(ouvert);
  ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(lu.readAll()).contains(chemin));
}

// The form: profiles sorted by name, one chosen loads its whole settings;
// "Valider" closes only once the frame's check passes.
class TProfilsEssai : public TObjetInterfacable, public IServiceProfilsMessagerie {
 public:
  TProfilsEssai() : TObjetInterfacable(true) {}
  // Setting panne makes the next read of the list fail as a broken service would.
  TArrayProfilMessagerie RecupererListe() override {
    if (panne) throw Exception(u"service en panne"_qs);
    return profils;
  }
  // The form test only reads profiles; these three exist because the interface requires them.
  void AjouterProfil(const TypeProfilMessagerie&) override {}
  void ModifierProfil(const QString&, const TypeProfilMessagerie&) override {}
  void SupprimerProfil(const QString&) override {}
  TArrayProfilMessagerie profils;
  bool panne = false;

 protected:
  // Answers for the profile interface first and leaves other identifiers to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceProfilsMessagerie>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST_F(FrameParametresMessagerie, FicheEtProfils) {
  const IPtr<TProfilsEssai> profils(Creer<TProfilsEssai>());
  // Added out of order on purpose, so that the sorted names expected below differ from the order
  // of the list.
  for (const QString& nom : {u"lycée"_qs, u"Académie"_qs, u"collège"_qs}) {
    TypeConfigSmtp c = Config(u"smtp."_qs + nom + u".fr"_qs, 25);
    c.ConfigOAuth.AvecJetons = nom == u"collège"_qs;
    profils->profils.push_back({nom, nom, c});
  }
  TFicheConfigurationSmtp fiche(nullptr, identite_.get(), nullptr, attente_.get(), profils.get(),
                                ParametresFrameParametresMessagerie(Config(QString())), true);
  EXPECT_EQ(fiche.windowTitle(), u"Paramètres du serveur SMTP"_qs);
  EXPECT_FALSE(fiche.BtnProfils()->isHidden());
  EXPECT_EQ(fiche.NomsProfils(), (QStringList{u"Académie"_qs, u"collège"_qs, u"lycée"_qs}));
  // The index counts in the sorted names: 1 is "collège", added last, whereas the service's own
  // list has "Académie" there. It is also the only profile with tokens, so the OAuth text shows
  // that more than the server name was loaded.
  fiche.ChoisirProfil(1);
  EXPECT_EQ(fiche.Frame()->EditSmtp()->text(), u"smtp.collège.fr"_qs);
  EXPECT_EQ(fiche.Frame()->LbOAuth()->text(), u"Il y a un jeton d'accès et un jeton d'actualisation OAuth."_qs);
  EXPECT_TRUE(fiche.ConfigSmtp().ConfigOAuth.AvecJetons);

  // Installed before ExecuterModal, which blocks until the form closes. The first click meets an
  // empty server and leaves the form open; the second, with a name, closes it.
  test::TPiloteDialogue pilote([](QDialog* d) {
    auto* f = static_cast<TFicheConfigurationSmtp*>(d);
    f->Frame()->EditSmtp()->clear();
    f->BtnValider()->click();
    f->Frame()->EditSmtp()->setText(u"smtp.lycee.fr"_qs);
    f->BtnValider()->click();
  });
  EXPECT_EQ(fiche.ExecuterModal(), kResultatOk);
  EXPECT_TRUE(pilote.Execute());
  // The single message is the refusal of the first click; the accepted one shows nothing.
  EXPECT_EQ(messages_->Messages.size(), 1);
  EXPECT_EQ(fiche.ConfigSmtp().NomServeur, u"smtp.lycee.fr"_qs);

  profils->panne = true;
  // A new form meets the failing service: it is still built, and its profile button is hidden
  // instead of the exception reaching the caller.
  TFicheConfigurationSmtp sansProfil(nullptr, identite_.get(), nullptr, attente_.get(), profils.get(),
                                     ParametresFrameParametresMessagerie(Config(QString())), true);
  EXPECT_TRUE(sansProfil.BtnProfils()->isHidden());
}

}  // namespace
}  // namespace orvane
