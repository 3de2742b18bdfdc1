// The workstation's e-mail settings dialog offscreen: what it loads and
// hands back, the identity and server sections by options and services,
// its checks, the test mail sent to a scripted SMTP server on 127.0.0.1
// (refreshing expired OAuth tokens at a token endpoint first), and the
// legacy editor that opens it.
#include "mail/ecrans/fiche_parametres_internet.h"

#include "application/messages/message_simple.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/systeme/attente_application.h"
#include "serialisation/metadata/resultat.h"
#include "testing/parametres_smtp_essai.h"
#include "testing/application_essai.h"
#include "testing/certificats_essai.h"
#include "testing/ecrans/attente_interrompue_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/information_application_essai.h"
#include "testing/pool_http_essai.h"
#include "testing/serveur_smtp_scripte_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"

#include <QCheckBox>
#include <QRadioButton>

#include <memory>
#include <vector>

namespace orvane {
namespace {

// Drives the workstation's e-mail settings dialog from loading to collecting, checking and sending
// a test mail, with small doubles for the connected user and the server's services. The fixture's
// Editeur() gathers the shared dependencies, and Fiche() builds a dialog from an editor, loads the
// settings and runs its show handler. Messages to the user are recorded in messages_ and compared
// as text. The sending tests talk to local SMTP and HTTPS servers, and the last test reaches the
// dialog through the editor instead of building it.
class TIdentiteEssai : public TObjetInterfacable, public ISourceIdentiteConnectee {
 public:
  explicit TIdentiteEssai(QString adresses) : TObjetInterfacable(true), adresses_(std::move(adresses)) {}
  QString NomAffiche() override { return u"Jean Dupont"_qs; }
  QString Adresses() override { return adresses_; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ISourceIdentiteConnectee>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString adresses_;
};

// One object plays both the provider of services and the sending service:
// GetServiceEnvoiMailServeur() hands back the object itself, and permet_ decides what
// PermetEnvoi() answers.
class TServicesEssai : public TObjetInterfacable, public IFournisseurServicesEMails, public IServiceEnvoiMailServeur {
 public:
  explicit TServicesEssai(bool permet) : TObjetInterfacable(true), permet_(permet) {}
  IPtr<IServiceProfilsMessagerie> GetServiceProfilsMessagerie() override { return nullptr; }
  IPtr<IServiceEnvoiMailServeur> GetServiceEnvoiMailServeur() override { return IPtr<IServiceEnvoiMailServeur>(this); }
  bool PermetEnvoi() override { return permet_; }
  QString GetJournal(std::span<const QString>, int32_t) override { return QString(); }

 protected:
  // Both interfaces are answered here before the base class is asked; one left out of this list
  // would not be found by a query for its identifier.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFournisseurServicesEMails, IServiceEnvoiMailServeur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  bool permet_;
};

// The configuration goes through Dupliquer because callers go on using theirs, as
// ChargerEtCollecter does when it compares the result with it. The encrypted values are
// initialised last, once the account is in place.
TypeParametresSmtp ParametresFicheParametresInternet(const TypeConfigSmtp& config,
                                                     const TypeInfoExpediteurSmtp& compte) {
  TypeParametresSmtp p{ComptesExpediteurParDefaut(), Dupliquer(config)};
  AjouterInfoExpediteur(p.ComptesExpediteur, compte);
  InitialiserValeursChiffrees(p);
  return p;
}

class FicheParametresInternet : public test::TPoolHttpEssai {
 protected:
  void SetUp() override {
    TPoolHttpEssai::SetUp();
    // Adds the test root, without its key, to the ROOT store, so that the certificate chain of
    // TestEnvoi's HTTPS token endpoint can be verified.
    OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(pki_.racine.SansCle().get(), QString());
  }
  void TearDown() override {
    // The edition function outlives a single test. Left set, it would break
    // EditeurOuvreLeDialogue, which first expects that nothing can be edited.
    DefinirEditionParametresEMails({});
    TPoolHttpEssai::TearDown();
  }

  IPtr<TAncienEditeurParametresEmails> Editeur(ISourceIdentiteConnectee* identite = nullptr,
                                               IFournisseurServicesEMails* services = nullptr) {
    return Creer<TAncienEditeurParametresEmails>(pool_.get(), identite_.get(), attente_.get(), 1, true, identite,
                                                 services);
  }
  // FormShow() is called by hand since the dialog is not really shown, and after Charger(), so
  // that it works on the loaded settings. With the default options of 0, neither the identity
  // choice nor the copy setting is masked.
  std::unique_ptr<TFicheParametresInternet> Fiche(const TypeParametresSmtp& parametres, uint8_t options = 0,
                                                  ISourceIdentiteConnectee* identite = nullptr,
                                                  IFournisseurServicesEMails* services = nullptr) {
    auto fiche = std::make_unique<TFicheParametresInternet>(nullptr, *Editeur(identite, services), options);
    fiche->Charger(parametres);
    fiche->FormShow();
    return fiche;
  }

  test::TMessagesProgramme messages_;
  IPtr<test::TInformationApplicationTemoin> identite_{
      Creer<test::TInformationApplicationTemoin>(u"Velmo"_qs, TypeVersion{24})};
  IPtr<TAttenteApplicationSansFenetre> attente_{Creer<TAttenteApplicationSansFenetre>()};
  test::TPkiEssai pki_;
};

// Loaded, then handed back: the reply address only while its box is
// checked, the copies, the blind copy, the server's choice, the SMTP
// settings as loaded, and the confirmed flag of both records.
TEST_F(FicheParametresInternet, ChargerEtCollecter) {
  // Both flags are set here so that the values collected further down are known from this test
  // alone.
  TypeInfoExpediteurSmtp compte = test::CompteExpediteurComplet();
  compte.TousEnCopieCachee = true;
  compte.EnvoyerSurLeServeur = false;
  const TypeConfigSmtp config = test::ConfigSmtpOAuthComplete();
  const auto fiche = Fiche(ParametresFicheParametresInternet(config, compte));
  EXPECT_EQ(fiche->windowTitle(), u"Paramétrer l'envoi d'e-mails pour ce poste"_qs);
  EXPECT_TRUE(fiche->Confirmes());
  EXPECT_TRUE(fiche->CbReponse()->isChecked());
  EXPECT_TRUE(fiche->EditReponse()->isEnabled());
  EXPECT_EQ(fiche->EditNom()->text(), u"Vie scolaire"_qs);
  EXPECT_EQ(fiche->LabelEtatSmtp()->text(), u"Les paramètres définis pour ce poste sont :"_qs);
  EXPECT_EQ(fiche->LabelServeurSmtp()->text(), u"smtp.lycée.fr:465"_qs);
  fiche->CbReponse()->click();
  EXPECT_FALSE(fiche->EditReponse()->isEnabled());
  const TypeParametresSmtp lu = fiche->ParametresCollectes();
  const TypeInfoExpediteurSmtp info = GetInfoExpediteur(lu);
  // Unchecking the box empties the collected address, although the test did not touch the text of
  // the field.
  EXPECT_EQ(info.AdresseReponse, QString());
  EXPECT_EQ(info.NomEtAdresse.Adresse, u"vs@lycee.fr"_qs);
  EXPECT_EQ(info.AdresseDesCopies, u"copies@lycee.fr"_qs);
  EXPECT_TRUE(info.ConserverUneCopie);
  EXPECT_TRUE(info.TousEnCopieCachee);
  EXPECT_FALSE(info.EnvoyerSurLeServeur);
  EXPECT_TRUE(info.Confirmes);
  EXPECT_TRUE(Equals(lu.ConfigSmtp, config));

  // The next opening shows the reply box unchecked.
  const auto seconde = Fiche(lu);
  // An empty reply address is loaded as an unchecked box, so the user's choice survives a save and
  // a reload.
  EXPECT_FALSE(seconde->CbReponse()->isChecked());
  EXPECT_FALSE(seconde->EditReponse()->isEnabled());
}

// The identity choice by option bit 1 and the user's addresses; the
// custom identity otherwise always used.
TEST_F(FicheParametresInternet, IdentiteConnectee) {
  struct Cas {
    const char* nom;
    uint8_t options;
    QString adresses;
    bool proposee;
  };
  // An option can mask the choice even when the user has an address, and a user without address is
  // not offered it.
  const std::vector<Cas> cas = {
      {"adresses", 0, u"jd@lycee.fr;jean@perso.fr"_qs, true},
      {"option 1", kOptionEditeurMasquerIdentite, u"jd@lycee.fr"_qs, false},
      {"sans adresse", 0, QString(), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeInfoExpediteurSmtp compte = test::CompteExpediteurComplet();
    // The account asks for the connected identity in each row. Where it is not offered, the form
    // must fall back to the custom one and collect false.
    compte.UtiliserIdentiteConnecte = true;
    const IPtr<TIdentiteEssai> identite(Creer<TIdentiteEssai>(c.adresses));
    const auto fiche =
        Fiche(ParametresFicheParametresInternet(test::ConfigSmtpOAuthComplete(), compte), c.options, identite.get());
    EXPECT_EQ(fiche->RbUtiliserIdenteConnectee()->isHidden(), !c.proposee);
    EXPECT_EQ(fiche->LabelIdentiteConnectee()->isHidden(), !c.proposee);
    EXPECT_EQ(fiche->RbUtiliserIdenteConnectee()->isChecked(), c.proposee);
    EXPECT_EQ(fiche->EditNom()->isEnabled(), !c.proposee);
    const TypeInfoExpediteurSmtp info = GetInfoExpediteur(fiche->ParametresCollectes());
    EXPECT_EQ(info.UtiliserIdentiteConnecte, c.proposee);
    EXPECT_EQ(info.NomEtAdresse.Adresse, c.proposee ? c.adresses : u"vs@lycee.fr"_qs);
    if (c.proposee) {
      // Only the first address of the list is displayed, while the collected value keeps both.
      EXPECT_EQ(fiche->LabelIdentiteConnectee()->text(), u"Jean Dupont (jd@lycee.fr)"_qs);
    }
  }
}

// The server's section by its service and the kind of application; the
// keep-a-copy setting hidden by option bit 2.
TEST_F(FicheParametresInternet, SectionServeur) {
  struct Cas {
    const char* nom;
    int service;  // -1 none, 0 refuses, 1 sends
    TypeGenreApplicationOrvane genre;
    bool radios, viaClient;
    QString titre;
  };
  // A server that sends brings the radio buttons, and one that refuses brings the notice that mail
  // goes through the client. The last row has a willing service too, but the single-workstation
  // kind overrides it and gives the same plain title as no service.
  const std::vector<Cas> cas = {
      {"sans service", -1, GAI_ServeurDonnees, false, false, u"Paramètres d'envoi"_qs},
      {"serveur configuré", 1, GAI_ServeurDonnees, true, false,
       u"Paramètres d'envoi : le serveur est configuré pour prendre en charge l'envoi"_qs},
      {"serveur non configuré", 0, GAI_ServeurDonnees, false, true,
       u"Paramètres d'envoi : le serveur n'est pas configuré pour prendre en charge l'envoi"_qs},
      {"monoposte", 1, GAI_Monoposte, false, false, u"Paramètres d'envoi"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The kind must be set before the form is built, as the form reads it from this shared
    // identity.
    identite_->SetGenre(c.genre);
    TypeInfoExpediteurSmtp compte = test::CompteExpediteurComplet();
    compte.EnvoyerSurLeServeur = true;
    // -1 gives a null provider, 0 one whose PermetEnvoi() is false, 1 one where it is true.
    const IPtr<TServicesEssai> services(c.service < 0 ? nullptr : Creer<TServicesEssai>(c.service == 1));
    const auto fiche = Fiche(ParametresFicheParametresInternet(test::ConfigSmtpOAuthComplete(), compte),
                             kOptionEditeurMasquerCopie, nullptr, services.get());
    EXPECT_TRUE(fiche->CbConserverUneCopie()->isHidden());
    EXPECT_EQ(fiche->RbParamServeur()->isHidden(), !c.radios);
    EXPECT_EQ(fiche->BtnJournal()->isHidden(), !c.radios);
    EXPECT_EQ(fiche->LabelViaClient()->isHidden(), !c.viaClient);
    EXPECT_EQ(fiche->TitreEnvoi()->text(), c.titre);
    // Only the configured server goes on; the other rows have no radio button to click.
    if (!c.radios) continue;
    // The account is set to send through the server, so the form opens with the log available and
    // the SMTP summary hidden. Choosing the own settings swaps the two.
    EXPECT_TRUE(fiche->BtnJournal()->isEnabled());
    EXPECT_TRUE(fiche->ResumeSmtp()->isHidden());
    fiche->RbParamPerso()->click();
    EXPECT_FALSE(fiche->BtnJournal()->isEnabled());
    EXPECT_FALSE(fiche->ResumeSmtp()->isHidden());
  }
}

// The checks of the custom identity and of the copies' address.
TEST_F(FicheParametresInternet, Verifications) {
  struct Cas {
    QString nom, adresse, copies;
    QString message;
  };
  // Each of the first three rows has one fault, so its message can come from that check alone. The
  // address made of one space shows that blanks count as empty. The copies' address is required
  // here because the complete account keeps a copy.
  const std::vector<Cas> cas = {
      {QString(), u"vs@lycee.fr"_qs, u"c@lycee.fr"_qs, u"Vous devez spécifier le nom de l'expéditeur."_qs},
      {u"VS"_qs, u" "_qs, u"c@lycee.fr"_qs, u"Vous devez spécifier l'adresse électronique de l'expéditeur."_qs},
      {u"VS"_qs, u"vs@lycee.fr"_qs, QString(),
       u"Vous devez spécifier l'adresse électronique de destination des copies."_qs},
      {u"VS"_qs, u"vs@lycee.fr"_qs, u"c@lycee.fr"_qs, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.message.toStdString());
    // The recorder is shared by the rows, so the messages of the previous one must go.
    messages_->Messages.clear();
    const auto fiche =
        Fiche(ParametresFicheParametresInternet(test::ConfigSmtpOAuthComplete(), test::CompteExpediteurComplet()));
    fiche->EditNom()->setText(c.nom);
    fiche->EditAdresse()->setText(c.adresse);
    fiche->EditCopies()->setText(c.copies);
    EXPECT_EQ(fiche->Verifier(), c.message.isEmpty());
    EXPECT_EQ(messages_->Messages, c.message.isEmpty() ? QStringList() : QStringList{u"0||"_qs + c.message});
  }
}

// The test mail: incomplete settings stop it; expired OAuth tokens are
// refreshed at the token endpoint first, then the mail goes with the new
// token; a refused refresh stops it.
TEST_F(FicheParametresInternet, TestEnvoi) {
  // One token server serves the whole table, its route being set again for each row. It presents
  // its certificate together with the intermediate one.
  test::TServeurHttpEssai jetons([this] { return pki_.serveur.AvecCle({&pki_.intermediaire}); });
  struct Cas {
    const char* nom;
    bool complets;
    // Does two jobs: a value other than 0 makes the token expired and is also the HTTP status that
    // the endpoint answers.
    int statutJeton;  // 0: the token is valid
    QStringList messages;
    // Empty when no mail may leave; otherwise the start of the SMTP command that must have been
    // received.
    QByteArray authentification;
  };
  const QString etablie = u"La connexion avec le serveur SMTP a pu être établie à partir de ce poste."_qs;
  const std::vector<Cas> cas = {
      {"incomplets", false, 0, {u"0||Les paramètres d'envoi des e-mails sont incomplets."_qs}, {}},
      {"jeton valide", true, 0, {}, "AUTH XOAUTH2"},
      {"jeton actualisé",
       true,
       200,
       {u"0||Les jetons OAuth pour l'envoi des e-mails ont été actualisés."_qs},
       "AUTH XOAUTH2"},
      {"actualisation refusée",
       true,
       400,
       {u"0||L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué."_qs},
       {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    messages_->Messages.clear();
    // A new server for each row, so that Commandes() holds the commands of that row only.
    test::TServeurSmtpScripteEssai smtp;
    smtp.script.capacites = {"AUTH XOAUTH2"};
    jetons.Route("/token", {c.statutJeton,
                            c.statutJeton == 200 ? "OK" : "Bad Request",
                            {"Content-Type: application/json"},
                            c.statutJeton == 200 ? R"({"access_token":"A2","expires_in":3600,"refresh_token":"R2"})"
                                                 : R"({"error":"invalid_grant"})"});
    TypeConfigSmtp config = test::ConfigSmtpOAuthComplete();
    // An empty host is what makes the settings incomplete.
    config.NomServeur = c.complets ? u"localhost"_qs : QString();
    config.PortTcpServeur = smtp.Port();
    config.TLSImplicite = false;
    // The exchange with the scripted SMTP server is in clear; only the token endpoint uses TLS.
    config.SansChiffrement = true;
    config.TimeOut = 10'000;
    config.ConfigOAuth.PointTermJeton = u"https://127.0.0.1:%1/token"_qs.arg(jetons.Port());
    // One second in the past on the millisecond counter, so the token has already expired when the
    // test starts.
    if (c.statutJeton) config.ConfigOAuth.ExpirationJetonAcces = CompteurCourant() - 1000;
    const auto fiche = Fiche(ParametresFicheParametresInternet(config, test::CompteExpediteurComplet()));
    fiche->BtnTesterSmtpClick();
    QStringList attendus = c.messages;
    const bool envoye = !c.authentification.isEmpty();
    if (envoye) {
      // A mail sent adds its result after the expected messages: the refreshed row gives 1 + 1 =
      // 2. The size is asserted because last() must not be called on an empty list.
      ASSERT_EQ(messages_->Messages.size(), attendus.size() + 1);
      EXPECT_TRUE(messages_->Messages.last().contains(etablie)) << messages_->Messages.last().toStdString();
      // Removed once checked, so that the remaining messages can be compared exactly in both
      // outcomes.
      messages_->Messages.removeLast();
      bool authentifie = false;
      // Only the start is compared, since the credentials follow on the same line.
      for (const QByteArray& commande : smtp.Commandes()) authentifie |= commande.startsWith(c.authentification);
      EXPECT_TRUE(authentifie);
    }
    EXPECT_EQ(messages_->Messages, attendus);
    // The new access token must reach the form's own configuration, not just the mail being sent.
    if (c.statutJeton == 200) {
      EXPECT_EQ(fiche->ConfigSmtp().ConfigOAuth.JetonAcces.EnClair(), u"A2"_qs);
    }
  }
}

// The test mail against a server that never answers: its wait box offers
// "Interrompre", which (or Escape) ends the test at once with the
// interruption as an error result, long before the time-out; the server
// saw the connection.
TEST_F(FicheParametresInternet, TestEnvoiInterrompu) {
  struct Cas {
    const char* nom;
    bool echap;
  };
  for (const Cas c : {Cas{"bouton", false}, Cas{"échap", true}}) {
    SCOPED_TRACE(c.nom);
    test::TServeurSmtpScripteEssai smtp;
    smtp.script.silenceDesLeDebut = true;
    TypeConfigSmtp config = test::ConfigSmtpOAuthComplete();
    // Without authentication the case rests on the silent SMTP connection alone, with no part for
    // the tokens.
    config.AvecAuthentification = false;
    config.NomServeur = u"localhost"_qs;
    config.PortTcpServeur = smtp.Port();
    config.TLSImplicite = false;
    config.SansChiffrement = true;
    // Two minutes, against the 30 seconds allowed below: an end within that limit cannot come from
    // the time-out.
    config.TimeOut = 120'000;
    // Once the box shows and the server holds the connection, the user interrupts.
    test::TUtilisateurInterrompant utilisateur(c.echap, [&] { return smtp.Connexions() > 0; });
    const TypeInstantCompteur debut = CompteurCourant();
    // Blocks until the test ends, so the simulated user is created before it. Called directly
    // rather than through the dialog, it returns the result object for inspection.
    const IPtr<IResultat> resultat = TesterEnvoiEMailInterruptible(
        identite_.get(), ParametresFicheParametresInternet(config, test::CompteExpediteurComplet()), attente_.get(),
        nullptr, nullptr, u"Tester l'envoi d'e-mails"_qs);
    EXPECT_TRUE(utilisateur.Interrompu());
    EXPECT_TRUE(utilisateur.BoutonOffert());
    EXPECT_LT(CompteurCourant() - debut, 30'000);
    // Must stop here on null, as the next lines dereference the result.
    ASSERT_NE(resultat, nullptr);
    EXPECT_TRUE(resultat->EstErreur());
    EXPECT_TRUE(TexteCompletResultat(resultat.get(), 0).contains(u"Opération interrompue par l'utilisateur."_qs))
        << TexteCompletResultat(resultat.get(), 0).toStdString();
    EXPECT_FALSE(test::TUtilisateurInterrompant::BoiteVisible());
  }
}

// The editor opens the dialog set by the screens: validated, the settings
// come back confirmed; cancelled, they stay as given; without the screens
// nothing is edited.
TEST_F(FicheParametresInternet, EditeurOuvreLeDialogue) {
  TypeInfoExpediteurSmtp compte = test::CompteExpediteurComplet();
  // Both records start unconfirmed, so a true flag afterwards can only come from the validation.
  compte.Confirmes = false;
  TypeConfigSmtp config = test::ConfigSmtpOAuthComplete();
  config.Confirmes = false;
  TypeParametresSmtp parametres = ParametresFicheParametresInternet(config, compte);
  const IPtr<TAncienEditeurParametresEmails> editeur = Editeur();
  // Must come before InstallerEcransEMail(), while no dialog is set for the editor.
  EXPECT_FALSE(editeur->Editer(parametres, nullptr, 0, nullptr, nullptr));

  InstallerEcransEMail();
  // The cancelled run comes first because both share the same settings. After a validation they
  // would be confirmed and renamed, and the other run's expectations would fail.
  for (const bool valider : {false, true}) {
    SCOPED_TRACE(valider);
    test::TPiloteDialogue pilote([valider](QDialog* d) {
      auto* f = static_cast<TFicheParametresInternet*>(d);
      EXPECT_FALSE(f->Confirmes());
      // Typed in both runs, so the cancelled one proves that the edit is dropped and not merely
      // absent.
      f->EditNom()->setText(u"Secrétariat"_qs);
      if (valider)
        f->BtnValider()->click();
      else
        d->reject();
    });
    // The return value tells validation from cancellation. The call blocks while the dialog is
    // open, hence the script prepared above.
    EXPECT_EQ(editeur->Editer(parametres, nullptr, 0, nullptr, nullptr), valider);
    EXPECT_TRUE(pilote.Execute());
    const TypeInfoExpediteurSmtp info = GetInfoExpediteur(parametres);
    EXPECT_EQ(info.Confirmes, valider);
    EXPECT_EQ(parametres.ConfigSmtp.Confirmes, valider);
    // Cancelled, the account keeps the name it was loaded with; validated, it takes the typed one.
    EXPECT_EQ(info.NomEtAdresse.Nom, valider ? u"Secrétariat"_qs : u"Vie scolaire"_qs);
  }
}

}  // namespace
}  // namespace orvane
