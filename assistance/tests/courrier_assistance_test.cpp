// The support mail: the writer's identity remembered in the user's registry
// store, the method chosen by stored value, strategy and service address,
// the first missing information, and the checks of the way out against
// SMTP peers of the loopback.
#include "assistance/courrier_assistance.h"

#include "assistance/infos_orvane.h"
#include "contrats/parametres_envoi_email.h"
#include "foundation/systeme/attente_application.h"
#include "mail/stockage_parametres_internet_mail.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_smtp_scripte_essai.h"
#include "testing/sessions_clients_http_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace orvane {
namespace {

class TIdentiteVelmo : public test::TInformationApplicationTemoin {
 public:
  using TInformationApplicationTemoin::TInformationApplicationTemoin;
  TypeProduitOrvane Produit() override { return POV_VELMO; }
};

// The support mail with the e-mail settings, the editor and the messages
// of the test.
class TCourrierAssistanceEssai : public TCourrierAssistance {
 public:
  using TCourrierAssistance::TCourrierAssistance;

  std::function<TypeParametresEmail()> parametres;
  std::function<bool()> editer = [] { return false; };
  QStringList messages;
  int editions = 0;

 protected:
  TypeParametresEmail LireParametresEmail() override { return parametres(); }
  bool EditerParametresEmail() override {
    ++editions;
    return editer();
  }
  void AfficherInformation(const QString& ATexte) override { messages.append(ATexte); }
};

class CourrierAssistance : public testing::Test {
 protected:
  std::unique_ptr<TCourrierAssistanceEssai> Courrier(TypePaysDistribution pays = FRANCE,
                                                     TypeStrategieMethodeEnvoiCA strategie = SME_PermettreChoix) {
    identite_ = Creer<TIdentiteVelmo>(u"Velmo"_qs, TypeVersion{2025, 1}, pays);
    auto courrier = std::make_unique<TCourrierAssistanceEssai>(identite_.get(), &sessions_, attente_.get(), strategie);
    courrier->Init();
    return courrier;
  }
  QString Cle(const std::unique_ptr<TCourrierAssistanceEssai>& c, const QString& valeur) {
    return registre_.LireUserClef(c->ClefRegistre(), valeur);
  }
  void Ecrire(const std::unique_ptr<TCourrierAssistanceEssai>& c, const QString& valeur, const QString& texte) {
    registre_.EcrireUserClef(c->ClefRegistre(), valeur, texte);
  }

  test::TRacinesTemporaires racines_;
  IPtr<IInformationApplication> identite_;
  test::TSessionsClientsHttpEssai sessions_;
  IPtr<IAttente> attente_ = Creer<TAttenteApplicationSansFenetre>();
  TRegistre registre_;
};

// A sender to localhost:port in clear, without authentication.
TypeParametresSmtp SmtpBoucleLocale(uint16_t port) {
  TypeParametresSmtp p{ComptesExpediteurParDefaut(), ConfigSmtpParDefaut()};
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  info.NomEtAdresse = CreerNomEtAdresseEMail(u"Jeanne"_qs, u"jeanne@lycee.fr"_qs);
  info.Confirmes = true;
  AjouterInfoExpediteur(p.ComptesExpediteur, info);
  p.ConfigSmtp.NomServeur = u"localhost"_qs;
  p.ConfigSmtp.PortTcpServeur = port;
  p.ConfigSmtp.SansChiffrement = true;
  p.ConfigSmtp.TimeOut = 10'000;
  p.ConfigSmtp.Confirmes = true;
  return p;
}

TypeTelephone Numero(const QString& indicatif, const QString& numero) {
  TypeTelephone t;
  t.SetIndicatif(indicatif);
  t.SetNumero(numero);
  return t;
}

// What is set is written under the product's, country's and version's key
// and read back by the next support mail; the store stays private.
TEST_F(CourrierAssistance, IdentiteRetenue) {
  {
    const auto c = Courrier();
    EXPECT_EQ(c->ClefRegistre(), u"Software\\Orvane\\InfoCourrierAssistance\\Velmo\\FR\\2025.1"_qs);
    c->SetNumeroClient(u"  C-123 "_qs);
    c->SetTypeDeVersion(u" Réseau "_qs);
    c->SetNomEtablissement(u" Lycée \"Hugo\" "_qs);
    c->SetRneEtablissement(u"0690001A "_qs);
    c->SetNomExpediteur(u" Jeanne Martin"_qs);
    c->SetTelephone(Numero(u"+33"_qs, u"04 78 00 00 01"_qs));
    c->SetTelephoneInd(Numero(u"+33"_qs, QString()));
    c->SetPortable(Numero(u"+41"_qs, u"079 000 00 02"_qs));
    c->SetPortableInd(Numero(u"+41"_qs, QString()));
    c->SetVersionHebergee(true);
    c->SetTelephoneDirect(false);
    c->SetMethodeEnvoi(TCourrierAssistance::me_Smtp);
    c->SetNomContact(u" Paul "_qs);
    c->SetObjetDemande(u" Sauvegarde "_qs);
    EXPECT_EQ(Cle(c, u"VersionHebergee"_qs), u"1"_qs);
    EXPECT_EQ(Cle(c, u"TelephoneDirect"_qs), u"0"_qs);
    EXPECT_EQ(Cle(c, u"Telephone"_qs), u"0478000001"_qs);
    EXPECT_EQ(Cle(c, u"MethodeEnvoiCourrier"_qs), u"me_Smtp"_qs);
  }
  const auto c = Courrier();
  EXPECT_EQ(c->NumeroClient(), u"C-123"_qs);
  EXPECT_EQ(c->TypeDeVersion(), u"Réseau"_qs);
  EXPECT_EQ(c->NomEtablissement(), u"Lycée \"Hugo\""_qs);
  EXPECT_EQ(c->RneEtablissement(), u"0690001A"_qs);
  EXPECT_EQ(c->NomExpediteur(), u"Jeanne Martin"_qs);
  EXPECT_EQ(c->Telephone(), Numero(u"33"_qs, u"0478000001"_qs));
  EXPECT_EQ(c->Portable(), Numero(u"41"_qs, u"0790000002"_qs));
  EXPECT_TRUE(c->VersionHebergee());
  EXPECT_FALSE(c->TelephoneDirect());
  EXPECT_EQ(c->GetMethodeEnvoi(), TCourrierAssistance::me_Smtp);
  EXPECT_TRUE(c->NomContact().isEmpty());
  EXPECT_TRUE(c->ObjetDemande().isEmpty());
  EXPECT_EQ(c->EmailContact(), GetInfosOrvane(identite_.get()).AdresseMail(POV_VELMO));
  EXPECT_EQ(c->EmailParDefaut(), c->EmailContact());

  // Another country keeps another identity.
  EXPECT_TRUE(Courrier(SUISSE)->NomExpediteur().isEmpty());

  const QFileInfo magasin(racines_.Racine() + u"/config/Orvane/registre.sqlite"_qs);
  ASSERT_TRUE(magasin.exists()) << magasin.filePath().toStdString();
  EXPECT_EQ(magasin.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
}

// What Init makes of stored texts it did not write.
TEST_F(CourrierAssistance, LectureDesValeursStockees) {
  const struct {
    const char* nom;
    QString methode, direct, hebergee;
    TCourrierAssistance::TypeMethodeEnvoi methodeLue;
    bool directLu, hebergeeLue;
    QString methodeEcrite;
  } cas[] = {
      {"rien", {}, {}, {}, TCourrierAssistance::me_Http, true, false, u"me_Http"_qs},
      {"inconnus", u"xyz"_qs, u"oui"_qs, u"oui"_qs, TCourrierAssistance::me_Http, true, false, u"me_Http"_qs},
      {"standard et hébergée", u"me_Http"_qs, u"0"_qs, u"1"_qs, TCourrierAssistance::me_Http, false, true,
       u"me_Http"_qs},
      {"SMTP", u"me_Smtp"_qs, u"1"_qs, u"0"_qs, TCourrierAssistance::me_Smtp, true, false, u"me_Smtp"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto courrier = Courrier();
    for (const auto& [valeur, texte] :
         {std::pair{u"MethodeEnvoiCourrier"_qs, c.methode}, std::pair{u"TelephoneDirect"_qs, c.direct},
          std::pair{u"VersionHebergee"_qs, c.hebergee}})
      Ecrire(courrier, valeur, texte);
    courrier->Init();
    EXPECT_EQ(courrier->GetMethodeEnvoi(), c.methodeLue);
    EXPECT_EQ(courrier->TelephoneDirect(), c.directLu);
    EXPECT_EQ(courrier->VersionHebergee(), c.hebergeeLue);
    EXPECT_EQ(Cle(courrier, u"MethodeEnvoiCourrier"_qs), c.methodeEcrite);
  }
}

// The method used, by stored value, strategy (the program's calculator
// for SME_Applicative) and the web service's address.
TEST_F(CourrierAssistance, MethodeEnvoi) {
  using M = TCourrierAssistance;
  const struct {
    const char* nom;
    QString stockee;
    TypeStrategieMethodeEnvoiCA strategie;
    std::optional<TypeStrategieMethodeEnvoiCA> calculateur;
    TypePaysDistribution pays;  // CANADA has no support web service
    M::TypeMethodeEnvoi attendue;
  } cas[] = {
      {"choix SMTP", u"me_Smtp"_qs, SME_PermettreChoix, {}, FRANCE, M::me_Smtp},
      {"choix web", u"me_Http"_qs, SME_PermettreChoix, {}, FRANCE, M::me_Http},
      {"choix web sans service", u"me_Http"_qs, SME_PermettreChoix, {}, CANADA, M::me_Smtp},
      {"choix inconnu sans service", u"xyz"_qs, SME_PermettreChoix, {}, CANADA, M::me_Smtp},
      {"choix SMTP sans service", u"me_Smtp"_qs, SME_PermettreChoix, {}, CANADA, M::me_Smtp},
      {"forcé", u"me_Smtp"_qs, SME_ForcerEnvoiHttp, {}, CANADA, M::me_Http},
      {"application sans calculateur", u"me_Smtp"_qs, SME_Applicative, {}, FRANCE, M::me_Http},
      {"application qui laisse choisir", u"me_Smtp"_qs, SME_Applicative, SME_PermettreChoix, FRANCE, M::me_Smtp},
      {"application qui force", u"me_Smtp"_qs, SME_Applicative, SME_ForcerEnvoiHttp, FRANCE, M::me_Http},
  };
  const IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> avant = DefinirCalculateurStrategieMethodeEnvoiCA(nullptr);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    DefinirCalculateurStrategieMethodeEnvoiCA(
        c.calculateur ? Creer<TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(*c.calculateur) : nullptr);
    auto courrier = Courrier(c.pays, c.strategie);
    Ecrire(courrier, u"MethodeEnvoiCourrier"_qs, c.stockee);
    courrier->Init();
    EXPECT_EQ(courrier->GetMethodeEnvoi(), c.attendue);
  }
  DefinirCalculateurStrategieMethodeEnvoiCA(avant.get());
}

// The first missing or malformed information, in order.
TEST_F(CourrierAssistance, ConformiteDesInformations) {
  const QString base = racines_.SousDossier(u"bases"_qs) + u"/lycee.velmo"_qs;
  QFile f(base);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const QString absente = base + u".absente"_qs;
  struct Cas {
    const char* nom;
    std::function<void(TCourrierAssistance&)> modifier;
    TypeErreurConformiteInfos attendue;
  };
  const Cas cas[] = {
      {"complet", [](TCourrierAssistance&) {}, TECIAucun},
      {"base existante", [&](TCourrierAssistance& c) { c.SetNomBase(base); }, TECIAucun},
      {"base absente, avant tout",
       [&](TCourrierAssistance& c) {
         c.SetNomBase(absente);
         c.Description().clear();
         c.SetNomExpediteur(QString());
       },
       TECIBase},
      {"base absente sans copie",
       [&](TCourrierAssistance& c) {
         c.SetNomBase(absente);
         c.SetAvecBase(false);
       },
       TECIAucun},
      {"base absente en mémoire",
       [&](TCourrierAssistance& c) {
         c.SetNomBase(absente);
         c.SetEnvoiBaseMemoire(true);
       },
       TECIAucun},
      {"sans description", [](TCourrierAssistance& c) { c.Description() = QStringList{u"  "_qs}; }, TECIDescription},
      {"sans nom", [](TCourrierAssistance& c) { c.SetNomExpediteur(u"  "_qs); }, TECINomExpediteur},
      {"indicatifs seuls",
       [](TCourrierAssistance& c) {
         c.SetTelephone(Numero(u"+33"_qs, QString()));
         c.SetPortable(Numero(u"+41"_qs, u" - "_qs));
       },
       TECITelephone},
      {"portable seul", [](TCourrierAssistance& c) { c.SetTelephone(TypeTelephone()); }, TECIAucun},
      {"adresse d'assistance vide", [](TCourrierAssistance& c) { c.SetEmailContact(QString()); }, TECIEmail},
      {"expéditeur vide", [](TCourrierAssistance& c) { c.SetAdresseExpediteur(QString()); }, TECIEmail},
      {"une adresse mal formée parmi deux",
       [](TCourrierAssistance& c) { c.SetEmailContact(u"sav@orvane.fr; sav@@orvane"_qs); }, TECIEmail},
      {"expéditeur mal formé", [](TCourrierAssistance& c) { c.SetAdresseExpediteur(u"jeanne.lycee.fr"_qs); },
       TECIEmail},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto courrier = Courrier();
    courrier->Description() = QStringList{u"La sauvegarde échoue."_qs};
    courrier->SetNomExpediteur(u"Jeanne"_qs);
    courrier->SetTelephone(Numero(u"33"_qs, u"0478000001"_qs));
    courrier->SetPortable(Numero(u"33"_qs, u"0600000002"_qs));
    courrier->SetEmailContact(u"sav@orvane.fr"_qs);
    courrier->SetAdresseExpediteur(u"jeanne@lycee.fr"_qs);
    c.modifier(*courrier);
    EXPECT_EQ(courrier->VerificationConformiteInfos(), c.attendue);
  }
  EXPECT_TRUE(TCourrierAssistance::VerificationExistenceBase(base));
  EXPECT_FALSE(TCourrierAssistance::VerificationExistenceBase(absente));
  EXPECT_FALSE(TCourrierAssistance::VerificationExistenceBase(QString()));
  EXPECT_FALSE(TCourrierAssistance::VerificationExistenceBase(racines_.SousDossier(u"bases"_qs)));
}

// The web service's way out asks the Internet check; the e-mail's tests
// the SMTP server, shows why it failed and opens the editor again until
// the test passes or the user cancels.
TEST_F(CourrierAssistance, VerificationsDeConnexion) {
  EXPECT_FALSE(Courrier(FRANCE, SME_ForcerEnvoiHttp)->VerifierConnectionInternet());

  TypeCreationsServicesConsole creations;
  InstallerCreationsEMail(creations);
  const IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire = creations.GestionnaireEnvoiEMail(attente_.get());
  test::TServeurSmtpScripteEssai accueillant;
  test::TServeurSmtpScripteEssai refusant;
  refusant.script.refus["EHLO"] = "554 Refus essai";
  refusant.script.refus["HELO"] = "554 Refus essai";
  const auto vers = [&](uint16_t port) { return ParametresEmail(gestionnaire.get(), SmtpBoucleLocale(port)); };
  const QString echec = u"La connexion avec le serveur SMTP a échoué ("_qs;
  const QString completer = u").\r\nVeuillez compléter vos paramètres de connexion."_qs;

  const struct {
    const char* nom;
    QList<std::optional<uint16_t>> ports;  // read after each edit; none: incomplete settings
    int confirmations;                     // edits the user confirms before cancelling
    bool attendu;
    int editions;
    QString contenu;  // in each message shown
  } cas[] = {
      {"accueillant", {accueillant.Port()}, 0, true, 0, {}},
      {"refusant puis annulé", {refusant.Port()}, 0, false, 1, u"Refus essai"_qs},
      {"refusant puis corrigé", {refusant.Port(), accueillant.Port()}, 1, true, 1, u"Refus essai"_qs},
      {"incomplets puis annulé",
       {std::nullopt},
       0,
       false,
       1,
       u"Les paramètres d'envoi des e-mails sont incomplets."_qs},
      {"deux corrections", {refusant.Port(), std::nullopt, accueillant.Port()}, 2, true, 2, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto courrier = Courrier(CANADA, SME_PermettreChoix);
    ASSERT_EQ(courrier->GetMethodeEnvoi(), TCourrierAssistance::me_Smtp);
    int lus = 0;
    courrier->parametres = [&] {
      const std::optional<uint16_t> port = c.ports.value(lus++, c.ports.last());
      return port ? vers(*port) : TypeParametresEmail();
    };
    courrier->editer = [&] { return courrier->editions <= c.confirmations; };
    EXPECT_EQ(courrier->VerifierConnectionInternet(), c.attendu);
    EXPECT_EQ(courrier->editions, c.editions);
    EXPECT_EQ(courrier->messages.size(), c.editions);
    for (const QString& m : courrier->messages) {
      EXPECT_TRUE(m.startsWith(echec) && m.endsWith(completer)) << m.toStdString();
      if (!c.contenu.isEmpty()) EXPECT_TRUE(m.contains(c.contenu)) << m.toStdString();
    }
  }
  EXPECT_EQ(refusant.Connexions(), 3);
  for (const QByteArray& commande : accueillant.Commandes())
    EXPECT_FALSE(commande.startsWith("MAIL")) << commande.toStdString();
}

// The temporary folder is emptied by the next support mail and goes with it.
TEST_F(CourrierAssistance, DossierTemporaire) {
  auto premier = Courrier();
  const QString dossier = premier->RepertoireTempAssistance();
  ASSERT_TRUE(QFileInfo(dossier).isDir());
  EXPECT_EQ(QFileInfo(dossier).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
  QFile f(dossier + u"/reste.zip"_qs);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  auto second = Courrier();
  EXPECT_EQ(second->RepertoireTempAssistance(), dossier);
  EXPECT_FALSE(QFile::exists(dossier + u"/reste.zip"_qs));
  premier.reset();
  second.reset();
  EXPECT_FALSE(QFileInfo::exists(dossier));
}

}  // namespace
}  // namespace orvane
