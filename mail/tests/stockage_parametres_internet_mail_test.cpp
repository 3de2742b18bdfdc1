/*
 * Runs the store of mail parameters over two replaceable strategies, one holding the sender
 * accounts and one the SMTP settings, and checks what passes through it. The strategies in memory
 * expose their values as public fields, so a test can change them behind the store or look at what
 * a write really left there. The fixture attaches both to each store it makes; stores made in turn
 * within a test therefore share the same values. The last test goes back to the default strategy
 * of the file kind and needs a second store to prove that the values were kept outside the first.
 */
#include "mail/stockage_parametres_internet_mail.h"

#include "mail/tests/parametres_smtp_essai.h"
#include "application/identite/dossiers_donnees.h"
#include "testing/racines_temporaires_essai.h"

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
  // Asserted rather than expected, because both makers are called below.
  ASSERT_TRUE(creations.StockageParametresInternet);
  ASSERT_TRUE(creations.GestionnaireEnvoiEMail);
  const IPtr<IStockageParametresInternet> stockage =
      creations.StockageParametresInternet(nullptr, nullptr, nullptr, nullptr, nullptr);
  // The maker returns only the interface; the kind, level, options and editor are read on the
  // concrete class.
  const auto* concret = dynamic_cast<TStockageParametresInternet*>(stockage.get());
  ASSERT_NE(concret, nullptr);
  EXPECT_EQ(concret->Genre(), 0);
  EXPECT_EQ(concret->Niveau(), NDS_AppliVersionnee);
  EXPECT_EQ(concret->GetOptionsStockage(), kOptionStockageSansEnvoiServeur);
  ASSERT_NE(concret->Editeur(), nullptr);
  EXPECT_EQ(concret->Editeur()->Mode(), 1);

  const IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire = creations.GestionnaireEnvoiEMail(nullptr);
  const auto* envoi = dynamic_cast<TGestionnaireMethodeEnvoiEMail*>(gestionnaire.get());
  ASSERT_NE(envoi, nullptr);
  EXPECT_EQ(envoi->NombreConstructeurs(), 1u);
  stockage->SetGestionnaireEnvoi(gestionnaire.get());
  EXPECT_EQ(stockage->GetGestionnaireEnvoi(), gestionnaire);
  stockage->SetGestionnaireEnvoi(nullptr);
  EXPECT_EQ(stockage->GetGestionnaireEnvoi(), nullptr);
}

// Strategies kept in memory, counting their writes.
class TComptesEnMemoire : public TObjetInterfacable, public IStrategieComptesExpediteur {
 public:
  TComptesEnMemoire() : TObjetInterfacable(true), Comptes(ComptesExpediteurParDefaut()) {}
  TypeComptesExpediteur Lire() override { return Comptes; }
  // Counts each write, even one of equal accounts, so a test can tell that the store reached the
  // strategy.
  void Ecrire(const TypeComptesExpediteur& AComptes) override {
    Comptes = AComptes;
    ++Ecritures;
  }
  TypeComptesExpediteur Comptes;
  int Ecritures = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // The strategy's own interface is tried first; the base is asked only when that gives no
    // answer.
    return RepondreInterfaces<IStrategieComptesExpediteur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

class TConfigEnMemoire : public TObjetInterfacable, public IStrategieConfigSmtp {
 public:
  TConfigEnMemoire() : TObjetInterfacable(true), Config(ConfigSmtpParDefaut()) {}
  // Settings pass through Dupliquer on reading and on writing, whereas the accounts are simply
  // assigned.
  TypeConfigSmtp Lire() override { return Dupliquer(Config); }
  void Ecrire(const TypeConfigSmtp& AConfig) override { Config = Dupliquer(AConfig); }
  TypeConfigSmtp Config;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IStrategieConfigSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

class StockageEnMemoire : public testing::Test {
 protected:
  IPtr<TStockageParametresInternet> Stockage(uint8_t options = 0) {
    const IPtr<TStockageParametresInternet> s = Creer<TStockageParametresInternet>(
        kGenreStockageFichier, NDS_AppliVersionnee, nullptr, nullptr, nullptr, nullptr, options);
    // Both strategies are in place before the store is handed out, so the tests of this fixture
    // never read or write through the default ones.
    s->SetStrategieComptesExpediteur(comptes_.get());
    s->SetStrategieConfigSmtp(config_.get());
    return s;
  }
  static TypeParametresSmtp Complets() {
    TypeParametresSmtp p{ComptesExpediteurParDefaut(), test::ConfigSmtpOAuthComplete()};
    AjouterInfoExpediteur(p.ComptesExpediteur, test::CompteExpediteurComplet());
    // Turned off so that the SMTP settings matter: when the server sends, even the default
    // settings count as complete, as the test of the option shows.
    p.ComptesExpediteur.EnvoyerSurLeServeur = false;
    return p;
  }

  // googletest builds a new fixture for each test, so both strategies start from the defaults and
  // the count of writes from zero.
  IPtr<TComptesEnMemoire> comptes_ = Creer<TComptesEnMemoire>();
  IPtr<TConfigEnMemoire> config_ = Creer<TConfigEnMemoire>();
};

// The version moves only when the settings read or written differ from the
// last seen, Confirmes aside; the first read counts as a change.
TEST_F(StockageEnMemoire, VersionDeLaConfigSmtp) {
  const IPtr<TStockageParametresInternet> stockage = Stockage();
  EXPECT_EQ(stockage->GetNumeroVersionConfigSmtp(), 0);
  struct Etape {
    const char* nom;
    std::function<void()> faire;
    int32_t version;
  };
  // The steps share one store and their order matters: each expected version builds on the one
  // before, 0 before any read, then 1, 1, 1, 2, 2, 3, 4.
  const std::vector<Etape> etapes = {
      {"PremiereLecture", [&] { stockage->GetConfigSmtp(); }, 1},
      {"MemeLecture", [&] { stockage->GetConfigSmtp(); }, 1},
      {"EcritureConfirmesSeul",
       [&] {
         // Starts from the same defaults as the strategy in memory, so Confirmes is the only field
         // that can differ and the version stays at 1.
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
         // Changed directly in the strategy, so the store can notice only at its next read, made
         // here through the combined parameters: 2 becomes 3.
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
  // The accented name belongs to the complete settings of the last step; the fourth step wrote one
  // without the accent, so this tells the two writes apart.
  EXPECT_EQ(config_->Config.NomServeur, u"smtp.lycée.fr"_qs);
  // Only SetParametresSmtp writes the accounts; the two calls of SetConfigSmtp leave them alone.
  EXPECT_EQ(comptes_->Ecritures, 1);
}

// With the option 4 the accounts are read as not sent by the server, so
// the SMTP settings are required; the stored value itself is left alone.
TEST_F(StockageEnMemoire, OptionSansEnvoiParLeServeur) {
  for (const uint8_t options : {uint8_t{0}, kOptionStockageSansEnvoiServeur}) {
    TypeParametresSmtp p = Complets();
    p.ComptesExpediteur.EnvoyerSurLeServeur = true;
    // Default SMTP settings are incomplete, so the result below depends on the sending flag alone:
    // with options 0 it reads true and nothing is missing, with the option it reads false and they
    // are.
    p.ConfigSmtp = ConfigSmtpParDefaut();
    const IPtr<TStockageParametresInternet> stockage = Stockage(options);
    stockage->SetParametresSmtp(p);
    const bool parLeServeur = options == 0;
    EXPECT_EQ(stockage->GetOptionsStockage(), options);
    // Converted to int because a uint8_t would be streamed as a character.
    EXPECT_EQ(stockage->GetComptesExpediteur().EnvoyerSurLeServeur, parLeServeur) << int{options};
    EXPECT_EQ(ParametresIncomplets(stockage->GetParametresSmtp()), !parLeServeur) << int{options};
    // Looks in the strategy itself, since a read through the store would show the flag as the
    // option changes it.
    EXPECT_TRUE(comptes_->Comptes.EnvoyerSurLeServeur);
    EXPECT_EQ(stockage->GetInfoExpediteur().NomEtAdresse.Adresse, u"vs@lycee.fr"_qs);
  }
}

// The components are given only for complete settings with usable tokens:
// incomplete ones abort silently, expired tokens raise a plain error.
TEST_F(StockageEnMemoire, ParametresEmailSelonLesParametres) {
  struct Cas {
    const char* nom;
    std::function<void(TypeParametresSmtp&)> modifier;
    // The message expected, or null when the components must be returned.
    const char16_t* erreur;
    bool abandon;
  };
  // NonConfirmes shows that Confirmes, ignored by the version number, does count for completeness.
  // JetonExpire takes the current count when its turn comes and sets the expiry 1000 below it, so
  // the token is already past when the store checks.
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
    stockage->SetGestionnaireEnvoi(
        Creer<TGestionnaireMethodeEnvoiEMail>(Creer<TInstanciateurConvertisseurStandard>(), nullptr));
    try {
      const TypeParametresEmail composants = stockage->GetParametresEmail();
      // Reached only when nothing was thrown, so a case that should have failed is caught here.
      EXPECT_EQ(c.erreur, nullptr) << c.nom;
      EXPECT_NE(composants.ConvertisseurEMail, nullptr) << c.nom;
    } catch (const Exception& e) {
      ASSERT_NE(c.erreur, nullptr) << c.nom;
      EXPECT_EQ(e.Message(), QString::fromUtf16(c.erreur)) << c.nom;
      // The exception is caught by reference, which keeps its real type: EAbort for the silent
      // case, another type for expired tokens.
      EXPECT_EQ(dynamic_cast<const EAbort*>(&e) != nullptr, c.abandon) << c.nom;
    }
  }
}

// The settings-file kind keeps the parameters in the shared settings file,
// where another store finds them; an absent strategy restores the default.
TEST(StockageParametresInternet, GenreFichierParDefaut) {
  // Declared first, hence destroyed last, after the folders and the stores made below.
  test::TRacinesTemporaires racines;
  const IPtr<IDossierSpecial> dossiers(Creer<TDossierSpecial>(nullptr, nullptr, nullptr));
  // Makes a separate store at each call, all over the same folders.
  const auto stockage = [&dossiers]() -> IPtr<TStockageParametresInternet> {
    return Creer<TStockageParametresInternet>(kGenreStockageFichier, NDS_AppliVersionnee, dossiers.get(), nullptr,
                                              nullptr, nullptr);
  };
  TypeParametresSmtp p{ComptesExpediteurParDefaut(), test::ConfigSmtpOAuthComplete()};
  AjouterInfoExpediteur(p.ComptesExpediteur, test::CompteExpediteurComplet());
  const IPtr<TStockageParametresInternet> premier = stockage();
  const IPtr<TConfigEnMemoire> enMemoire = Creer<TConfigEnMemoire>();
  premier->SetStrategieConfigSmtp(enMemoire.get());
  // If null did not bring back the default strategy, the write below would end in enMemoire and
  // the second store would not find it.
  premier->SetStrategieConfigSmtp(nullptr);
  premier->SetParametresSmtp(p);
  // Read by a new store that took no part in the write, so the values cannot come from the memory
  // of the first.
  const TypeParametresSmtp relus = stockage()->GetParametresSmtp();
  EXPECT_EQ(relus.ConfigSmtp.NomServeur, u"smtp.lycée.fr"_qs);
  EXPECT_EQ(relus.ConfigSmtp.ConfigOAuth.JetonAcces.EnClair(), u"JetonAccesClair"_qs);
  EXPECT_EQ(GetInfoExpediteur(relus.ComptesExpediteur).NomEtAdresse.Nom, u"Vie scolaire"_qs);
}

}  // namespace
}  // namespace orvane
