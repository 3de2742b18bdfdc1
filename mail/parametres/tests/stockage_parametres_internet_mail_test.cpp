/*
 * Checks the store of outgoing mail settings: how it is made, how it versions and guards what it
 * holds, and what reaches the persistence behind it. A store works through two strategies, one for
 * sender accounts and one for the SMTP settings. The fixture puts in-memory strategies there, so a
 * test can count writes or change a value behind the store's back. The later tests keep the
 * strategies of the store's kind, under temporary roots, and read back through a second store, so
 * that nothing remembered by the first can answer.
 */
#include "mail/parametres/stockage_parametres_internet_mail.h"

#include "application/identite/dossiers_donnees.h"
#include "application/parametres/options_orvane.h"
#include "testing/parametres_smtp_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/strategies_en_memoire_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// The console's makers: the store over the shared settings' level with its
// legacy editor attached, the sending manager with its SMTP builder; the
// store keeps the manager it is handed until it is taken back.
TEST(StockageParametresInternet, CreationsPourLaConsole) {
  TypeCreationsServicesConsole creations;
  InstallerCreationsEMail(creations);
  ASSERT_TRUE(creations.StockageParametresInternet);
  ASSERT_TRUE(creations.GestionnaireEnvoiEMail);
  const IPtr<IStockageParametresInternet> stockage =
      creations.StockageParametresInternet(nullptr, nullptr, nullptr, nullptr, nullptr);
  // The cast yields a plain pointer into the object that stockage owns, so stockage has to stay in
  // scope while concret is used.
  auto* concret = dynamic_cast<TStockageParametresInternet*>(stockage.get());
  ASSERT_NE(concret, nullptr);
  EXPECT_EQ(concret->Genre(), 0);
  EXPECT_EQ(concret->Niveau(), NDS_AppliVersionnee);
  EXPECT_EQ(concret->GetOptionsStockage(), kOptionStockageSansEnvoiServeur);
  auto* editeur = dynamic_cast<TAncienEditeurParametresEmails*>(stockage->GetEditeurParametres().get());
  ASSERT_NE(editeur, nullptr);
  EXPECT_EQ(editeur->Mode(), 1);
  EXPECT_TRUE(editeur->EstDisponible());

  const IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire = creations.GestionnaireEnvoiEMail(nullptr);
  const auto* envoi = dynamic_cast<TGestionnaireMethodeEnvoiEMail*>(gestionnaire.get());
  ASSERT_NE(envoi, nullptr);
  EXPECT_EQ(envoi->NombreConstructeurs(), 1u);
  stockage->SetGestionnaireMethodeEnvoi(gestionnaire.get());
  EXPECT_EQ(stockage->GetGestionnaireMethodeEnvoi(), gestionnaire);
  stockage->SetGestionnaireMethodeEnvoi(nullptr);
  EXPECT_EQ(stockage->GetGestionnaireMethodeEnvoi(), nullptr);
}

// The console's manager: the SMTP builder answers even incomplete
// parameters; the guard comes for a sender of the product's domains.
TEST(GestionnaireMethodeEnvoiEMail, GestionnaireDeLaConsole) {
  // This is a reference to shared settings, so the old values are copied first and put back as
  // soon as the manager exists. The domain set here therefore counts only while the manager is
  // being made. No assertion stands in between, so the restoring line is reached even when a later
  // check fails.
  auto& options = OptionsCommunProduits().ProtectionEnvoiCourriers;
  const auto anciennes = options;
  options.domainesexpediteur = u"orvane.fr"_qs;
  TypeCreationsServicesConsole creations;
  InstallerCreationsEMail(creations);
  const IPtr<IGestionnaireMethodeEnvoiEMail> g = creations.GestionnaireEnvoiEMail(nullptr);
  options = anciennes;

  TypeParametresSmtp parametres{ComptesExpediteurParDefaut(), ConfigSmtpParDefaut()};
  ASSERT_TRUE(ParametresIncomplets(parametres));
  const IPtr<IMethodeEnvoiEMail> m = g->GetMethodeEnvoi(parametres);
  ASSERT_NE(dynamic_cast<TMethodeSmtpAsync*>(m.get()), nullptr);
  EXPECT_TRUE(m->EstOperationnelle());
  EXPECT_EQ(m->GetExpediteurImpose().Adresse, QString());
  EXPECT_EQ(g->GetProtectionEnvoi(parametres), nullptr);
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  info.NomEtAdresse.Adresse = u"support@orvane.fr"_qs;
  AjouterInfoExpediteur(parametres.ComptesExpediteur, info);
  EXPECT_NE(dynamic_cast<TProtectionEnvoiCasParCas*>(g->GetProtectionEnvoi(parametres).get()), nullptr);
}

class StockageEnMemoire : public testing::Test {
 protected:
  // Both strategies are replaced before the store is handed out, so its reads and writes go to
  // comptes_ and config_. Calling this twice in a test gives two stores over the same stored
  // values, each with its own version number starting at 0.
  IPtr<TStockageParametresInternet> Stockage(uint8_t options = 0) {
    const IPtr<TStockageParametresInternet> s = Creer<TStockageParametresInternet>(
        kGenreStockageFichier, NDS_AppliVersionnee, nullptr, nullptr, nullptr, nullptr, options);
    s->SetStrategieComptesExpediteur(comptes_.get());
    s->SetStrategieConfigSmtp(config_.get());
    return s;
  }
  // Sending by the server is turned off so that the SMTP settings count when completeness is
  // judged. The tests spoil one field of this result at a time.
  static TypeParametresSmtp Complets() {
    TypeParametresSmtp p{ComptesExpediteurParDefaut(), test::ConfigSmtpOAuthComplete()};
    AjouterInfoExpediteur(p.ComptesExpediteur, test::CompteExpediteurComplet());
    p.ComptesExpediteur.EnvoyerSurLeServeur = false;
    return p;
  }

  // The fixture holds the strategies itself because tests look into them directly: Comptes and
  // Config are the stored values, Ecritures counts the writes of accounts.
  IPtr<test::TComptesEnMemoire> comptes_ = Creer<test::TComptesEnMemoire>();
  IPtr<test::TConfigEnMemoire> config_ = Creer<test::TConfigEnMemoire>();
};

// The version moves only when the settings read or written differ from the
// last seen, Confirmes aside; the first read counts as a change.
TEST_F(StockageEnMemoire, VersionDeLaConfigSmtp) {
  const IPtr<TStockageParametresInternet> stockage = Stockage();
  EXPECT_EQ(stockage->GetNumeroVersionConfigSmtp(), 0);
  // The steps run in order on one store, and each starts from what the previous one left, so
  // moving or inserting a step changes the versions expected after it.
  struct Etape {
    const char* nom;
    std::function<void()> faire;
    int32_t version;
  };
  // The expected course is 0 before any access, 1 at the first read, 2 when the server name
  // changes, 3 when the port changes behind the store, and 4 when whole parameters are written.
  // The steps between repeat known settings and leave the number alone.
  const std::vector<Etape> etapes = {
      {"PremiereLecture", [&] { stockage->GetConfigSmtp(); }, 1},
      {"MemeLecture", [&] { stockage->GetConfigSmtp(); }, 1},
      {"EcritureConfirmesSeul",
       [&] {
         // These defaults match what the store has just read except for Confirmes, so the version
         // stays at 1. This shows that the flag is left out of the comparison.
         TypeConfigSmtp c = ConfigSmtpParDefaut();
         c.Confirmes = true;
         stockage->SetConfigSmtp(c);
       },
       1},
      {"EcritureAutreServeur",
       [&] {
         TypeConfigSmtp c = ConfigSmtpParDefaut();
         c.NomServeur = u"smtp.lycee.fr"_qs;
         stockage->SetConfigSmtp(c);
       },
       2},
      {"RelectureDeLaMeme", [&] { stockage->GetConfigSmtp(); }, 2},
      {"ChangeeAilleurs",
       [&] {
         // The port is changed in the strategy without going through the store, which can notice
         // it only at its next read. Here that read comes through GetParametresSmtp, so that path
         // must compare the settings just as GetConfigSmtp does.
         config_->Config.PortTcpServeur = 25;
         stockage->GetParametresSmtp();
       },
       3},
      {"ParametresEcrits", [&] { stockage->SetParametresSmtp(Complets()); }, 4},
  };
  for (const Etape& e : etapes) {
    e.faire();
    EXPECT_EQ(stockage->GetNumeroVersionConfigSmtp(), e.version) << e.nom;
  }
  // The accented name comes from Complets, while the step before wrote smtp.lycee.fr without the
  // accent, so this proves that the last write reached the strategy.
  EXPECT_EQ(config_->Config.NomServeur, u"smtp.lycée.fr"_qs);
  // Only SetParametresSmtp writes the accounts. The two calls to SetConfigSmtp must leave them
  // untouched, or the count would be higher.
  EXPECT_EQ(comptes_->Ecritures, 1);
}

// With the option 4 the accounts are read as not sent by the server, so
// the SMTP settings are required; the stored value itself is left alone.
TEST_F(StockageEnMemoire, OptionSansEnvoiParLeServeur) {
  for (const uint8_t options : {uint8_t{0}, kOptionStockageSansEnvoiServeur}) {
    TypeParametresSmtp p = Complets();
    p.ComptesExpediteur.EnvoyerSurLeServeur = true;
    // Default SMTP settings are incomplete, which matters only when the workstation sends. The
    // same parameters are thus complete with option 0, where the server sends, and incomplete with
    // the other option.
    p.ConfigSmtp = ConfigSmtpParDefaut();
    const IPtr<TStockageParametresInternet> stockage = Stockage(options);
    stockage->SetParametresSmtp(p);
    const bool parLeServeur = options == 0;
    EXPECT_EQ(stockage->GetOptionsStockage(), options);
    EXPECT_EQ(stockage->GetComptesExpediteur().EnvoyerSurLeServeur, parLeServeur) << int{options};
    EXPECT_EQ(ParametresIncomplets(stockage->GetParametresSmtp()), !parLeServeur) << int{options};
    // The strategy still holds true in both rounds: the option bends the value as it is read and
    // is never written back.
    EXPECT_TRUE(comptes_->Comptes.EnvoyerSurLeServeur);
    EXPECT_EQ(stockage->GetInfoExpediteur().NomEtAdresse.Adresse, u"vs@lycee.fr"_qs);
  }
}

// The components are given only for complete settings with usable tokens:
// incomplete ones abort silently, expired tokens raise a plain error.
TEST_F(StockageEnMemoire, ParametresEmailSelonLesParametres) {
  // A null erreur means that the components must be returned. Otherwise it is the exact message
  // expected, and abandon tells whether the exception must be an EAbort.
  struct Cas {
    const char* nom;
    std::function<void(TypeParametresSmtp&)> modifier;
    const char16_t* erreur;
    bool abandon;
  };
  // Each case changes one thing in complete parameters. Clearing Confirmes is enough to make them
  // incomplete, and an expiry 1000 ticks behind CompteurCourant is enough to make the token
  // expired.
  const std::vector<Cas> cas = {
      {"Complets", [](TypeParametresSmtp&) {}, nullptr, false},
      {"NonConfirmes", [](TypeParametresSmtp& p) { p.ConfigSmtp.Confirmes = false; },
       u"Les paramètres d'envoi des e-mails sont incomplets.", true},
      {"JetonExpire",
       [](TypeParametresSmtp& p) { p.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = CompteurCourant() - 1000; },
       u"Les jetons OAuth pour l'envoi des e-mails doivent d'abord être actualisés.", false},
  };
  for (const Cas& c : cas) {
    TypeParametresSmtp p = Complets();
    c.modifier(p);
    const IPtr<TStockageParametresInternet> stockage = Stockage();
    stockage->SetParametresSmtp(p);
    stockage->SetGestionnaireMethodeEnvoi(
        Creer<TGestionnaireMethodeEnvoiEMail>(Creer<TInstanciateurConvertisseurStandard>(), nullptr));
    try {
      const TypeParametresEmail composants = stockage->GetParametresEmail();
      // This line also catches a missing exception: when a message was expected and nothing was
      // thrown, erreur is not null and the check fails here.
      EXPECT_EQ(c.erreur, nullptr) << c.nom;
      EXPECT_NE(composants.ConvertisseurEMail, nullptr) << c.nom;
    } catch (const Exception& e) {
      ASSERT_NE(c.erreur, nullptr) << c.nom;
      EXPECT_EQ(e.Message(), QString::fromUtf16(c.erreur)) << c.nom;
      // The cast is made on a pointer so that another exception type gives null instead of
      // throwing. The comparison works both ways: an EAbort where a plain error is due fails too.
      EXPECT_EQ(dynamic_cast<const EAbort*>(&e) != nullptr, c.abandon) << c.nom;
    }
  }
}

// The settings-file kind keeps the parameters in the shared settings file,
// where another store finds them; an absent strategy restores the default.
TEST(StockageParametresInternet, GenreFichierParDefaut) {
  // Declared first, hence destroyed last: the temporary roots outlive the folder service and the
  // stores that use them.
  test::TRacinesTemporaires racines;
  const IPtr<IDossierSpecial> dossiers(Creer<TDossierSpecial>(nullptr, nullptr, nullptr));
  const auto stockage = [&dossiers]() -> IPtr<TStockageParametresInternet> {
    return Creer<TStockageParametresInternet>(kGenreStockageFichier, NDS_AppliVersionnee, dossiers.get(), nullptr,
                                              nullptr, nullptr);
  };
  TypeParametresSmtp p{ComptesExpediteurParDefaut(), test::ConfigSmtpOAuthComplete()};
  AjouterInfoExpediteur(p.ComptesExpediteur, test::CompteExpediteurComplet());
  const IPtr<TStockageParametresInternet> premier = stockage();
  const IPtr<test::TConfigEnMemoire> enMemoire = Creer<test::TConfigEnMemoire>();
  // The in-memory strategy is set and then taken away with null before the write. Had null left it
  // in place, the parameters would have gone to memory and the second store would not find them in
  // the file.
  premier->SetStrategieConfigSmtp(enMemoire.get());
  premier->SetStrategieConfigSmtp(nullptr);
  premier->SetParametresSmtp(p);
  const TypeParametresSmtp relus = stockage()->GetParametresSmtp();
  EXPECT_EQ(relus.ConfigSmtp.NomServeur, u"smtp.lycée.fr"_qs);
  EXPECT_EQ(relus.ConfigSmtp.ConfigOAuth.JetonAcces.EnClair(), u"JetonAccesClair"_qs);
  EXPECT_EQ(GetInfoExpediteur(relus.ComptesExpediteur).NomEtAdresse.Nom, u"Vie scolaire"_qs);
}

// Counts what it is told.
class TObservateurEssai : public TObjetInterfacable, public IObservateurComptesExpediteur {
 public:
  TObservateurEssai() : TObjetInterfacable(true) {}
  void ComptesExpediteurModifies() override { ++Appels; }
  int Appels = 0;

 protected:
  // Answers for the observer interface first and leaves other identifiers to the base class. The
  // || stops at the first that replies, so objet is filled once.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IObservateurComptesExpediteur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Each kind's own strategies (one account, sent by this workstation under
// the console's option): what one store writes another reads back, the
// version follows the writes, and the observer hears of the accounts
// written alone, not of the whole parameters.
TEST(StockageParametresInternet, OperationsSelonLeGenre) {
  for (const int32_t genre : {kGenreStockageFichier, kGenreStockageRegistre}) {
    SCOPED_TRACE(genre);
    test::TRacinesTemporaires racines;
    const IPtr<IDossierSpecial> dossiers(Creer<TDossierSpecial>(nullptr, nullptr, nullptr));
    // No strategy is set on these stores, so each works with those its kind provides, over the
    // same folders.
    const auto stockage = [&]() -> IPtr<TStockageParametresInternet> {
      return Creer<TStockageParametresInternet>(genre, NDS_AppliVersionnee, dossiers.get(), nullptr, nullptr, nullptr,
                                                kOptionStockageSansEnvoiServeur);
    };
    const IPtr<TStockageParametresInternet> premier = stockage();
    const IPtr<TObservateurEssai> observateur = Creer<TObservateurEssai>();
    // Attached before the first write, so that the zero expected after SetParametresSmtp means
    // that the store did not call, and not that nobody was listening.
    premier->SetObservateurComptesExpediteur(observateur.get());
    TypeParametresSmtp p{ComptesExpediteurParDefaut(), test::ConfigSmtpOAuthComplete()};
    TypeInfoExpediteurSmtp compte = test::CompteExpediteurComplet();
    compte.EnvoyerSurLeServeur = false;
    AjouterInfoExpediteur(p.ComptesExpediteur, compte);
    p.ComptesExpediteur.EnvoyerSurLeServeur = false;
    premier->SetParametresSmtp(p);
    EXPECT_EQ(observateur->Appels, 0);
    EXPECT_EQ(premier->GetNumeroVersionConfigSmtp(), 1);

    TypeParametresSmtp relus = stockage()->GetParametresSmtp();
    EXPECT_NEAR(relus.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces, p.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces, 5);
    // The expiry is converted on its way to storage and back and may return a few ticks off. Once
    // checked within 5, it is set equal so that Equals can judge the remaining fields exactly.
    relus.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = p.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces;
    EXPECT_TRUE(Equals(relus.ConfigSmtp, p.ConfigSmtp));
    EXPECT_FALSE(relus.ComptesExpediteur.EnvoyerSurLeServeur);
    EXPECT_EQ(GetInfoExpediteur(relus.ComptesExpediteur).AdresseDesCopies, u"copies@lycee.fr"_qs);

    compte.NomEtAdresse = CreerNomEtAdresseEMail(u"Intendance"_qs, u"intendance@lycee.fr"_qs);
    TypeComptesExpediteur comptes = ComptesExpediteurParDefaut();
    AjouterInfoExpediteur(comptes, compte);
    premier->SetComptesExpediteur(comptes);
    EXPECT_EQ(observateur->Appels, 1);
    const IPtr<TStockageParametresInternet> second = stockage();
    EXPECT_EQ(second->GetInfoExpediteur().NomEtAdresse.Adresse, u"intendance@lycee.fr"_qs);
    EXPECT_FALSE(second->GetComptesExpediteur().EnvoyerSurLeServeur);
    // Writing the accounts does not touch the SMTP settings, so their version is still the 1
    // reached by the first write.
    EXPECT_EQ(premier->GetNumeroVersionConfigSmtp(), 1);
  }
}

}  // namespace
}  // namespace orvane
