// What senders ask of the user about the e-mail settings: the editor opened
// with its options, insisting until the settings are complete, and the
// reasons of an abort.
#include "mail/parametres/demande_parametres_internet.h"

#include "mail/parametres/stockage_parametres_internet_mail.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/messages_essai.h"
#include "testing/parametres_smtp_essai.h"
#include "testing/strategies_en_memoire_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// An editor that applies its edits in turn, one per call; an empty edit
// cancels. Notes what it was given.
class TEditeurEssai : public TObjetInterfacable, public IEditeurParametresEMails {
 public:
  using Edition = std::function<void(TypeParametresSmtp&)>;
  explicit TEditeurEssai(std::vector<Edition> editions) : TObjetInterfacable(true), editions_(std::move(editions)) {}

  bool Editer(TypeParametresSmtp& parametres, IGestionnaireMethodeEnvoiEMail* gestionnaireParam, uint8_t optionsParam,
              TCustomTraceur*, IInterface* contexteParam) override {
    options.push_back(optionsParam);
    gestionnaire = gestionnaireParam;
    contexte = contexteParam;
    const size_t rang = appels++;
    if (rang >= editions_.size() || !editions_[rang]) return false;
    editions_[rang](parametres);
    return true;
  }
  bool EstDisponible() override { return true; }

  size_t appels = 0;
  std::vector<uint8_t> options;
  IGestionnaireMethodeEnvoiEMail* gestionnaire = nullptr;
  IInterface* contexte = nullptr;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEditeurParametresEMails>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::vector<Edition> editions_;
};

void Completer(TypeParametresSmtp& p) {
  AjouterInfoExpediteur(p.ComptesExpediteur, test::CompteExpediteurComplet());
  p.ComptesExpediteur.EnvoyerSurLeServeur = false;
  p.ConfigSmtp = test::ConfigSmtpOAuthComplete();
}
void NeRienCompleter(TypeParametresSmtp& p) { p.ComptesExpediteur.EnvoyerSurLeServeur = false; }

// The store over memory strategies and the message service of the test,
// both in a registry of the test.
class DemandeParametresInternet : public testing::Test {
 protected:
  void SetUp() override {
    stockage_ = Creer<TStockageParametresInternet>(kGenreStockageFichier, NDS_AppliVersionnee, nullptr, nullptr,
                                                   nullptr, nullptr);
    stockage_->SetStrategieComptesExpediteur(comptes_.get());
    stockage_->SetStrategieConfigSmtp(config_.get());
    comptes_->Comptes.EnvoyerSurLeServeur = false;
    registre_.AjouterExtension(IStockageParametresInternet::IID, IPtr<IStockageParametresInternet>(stockage_.get()));
    registre_.AjouterExtension(IPileGestionMessageSimple::IID,
                               IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages_.get())));
  }
  void TearDown() override { registre_.Vider(); }
  // Stores the default parameters changed by avant, sets an editor of
  // these edits and forgets the messages shown so far.
  IPtr<TEditeurEssai> Preparer(const std::function<void(TypeParametresSmtp&)>& avant,
                               std::vector<TEditeurEssai::Edition> editions) {
    messages_->questions.clear();
    TypeParametresSmtp p{ComptesExpediteurParDefaut(), ConfigSmtpParDefaut()};
    avant(p);
    stockage_->SetParametresSmtp(p);
    const IPtr<TEditeurEssai> editeur = Creer<TEditeurEssai>(std::move(editions));
    stockage_->SetEditeurParametres(editeur.get());
    return editeur;
  }

  IPtr<test::TComptesEnMemoire> comptes_ = Creer<test::TComptesEnMemoire>();
  IPtr<test::TConfigEnMemoire> config_ = Creer<test::TConfigEnMemoire>();
  IPtr<test::TMessagesEssai> messages_ = Creer<test::TMessagesEssai>(kResultatOk);
  IPtr<TStockageParametresInternet> stockage_;
  TDictionnaireExtensions registre_;
};

// The options handed to the editor, its manager and context, and what the
// store keeps of an edit validated or cancelled.
TEST_F(DemandeParametresInternet, EditerParametres) {
  const IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire(
      Creer<TGestionnaireMethodeEnvoiEMail>(Creer<TInstanciateurConvertisseurStandard>(), nullptr));
  const IPtr<IInterface> contexte(Creer<test::TMessagesEssai>(0));
  const struct {
    bool masquerCopie;
    uint8_t optionsStockage;
    bool valider;
    uint8_t options;
  } cas[] = {
      {false, 0, true, 0},
      {true, 0, false, kOptionEditeurMasquerCopie},
      {false, kOptionStockageMasquerIdentite, true, kOptionEditeurMasquerIdentite},
      {true, kOptionStockageMasquerIdentite | kOptionStockageSansEnvoiServeur, false,
       kOptionEditeurMasquerCopie | kOptionEditeurMasquerIdentite},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(int{c.options});
    const IPtr<TStockageParametresInternet> stockage = Creer<TStockageParametresInternet>(
        kGenreStockageFichier, NDS_AppliVersionnee, nullptr, nullptr, nullptr, nullptr, c.optionsStockage);
    const IPtr<test::TComptesEnMemoire> comptes = Creer<test::TComptesEnMemoire>();
    const IPtr<test::TConfigEnMemoire> config = Creer<test::TConfigEnMemoire>();
    stockage->SetStrategieComptesExpediteur(comptes.get());
    stockage->SetStrategieConfigSmtp(config.get());
    stockage->SetGestionnaireMethodeEnvoi(gestionnaire.get());
    stockage->SetContexteEdition(contexte.get());
    const IPtr<TEditeurEssai> editeur =
        Creer<TEditeurEssai>(std::vector<TEditeurEssai::Edition>{c.valider ? Completer : TEditeurEssai::Edition()});
    stockage->SetEditeurParametres(editeur.get());
    EXPECT_EQ(TDemandeParametresInternet::EditerParametres(stockage.get(), c.masquerCopie, nullptr), c.valider);
    EXPECT_EQ(editeur->options, std::vector<uint8_t>{c.options});
    EXPECT_EQ(editeur->gestionnaire, gestionnaire.get());
    EXPECT_EQ(editeur->contexte, contexte.get());
    EXPECT_EQ(config->Ecritures, c.valider ? 1 : 0);
    EXPECT_EQ(comptes->Ecritures, c.valider ? 1 : 0);
    EXPECT_EQ(config->Config.NomServeur, c.valider ? u"smtp.lycée.fr"_qs : QString());
  }
}

// Insisting on complete settings: the server's sending needs none; each
// incomplete check says so; the first complete one ends it, a cancel too.
TEST_F(DemandeParametresInternet, VerificationParamSMTP) {
  const QString message = u"|Veuillez compléter vos paramètres de connexion au serveur de messagerie."_qs;
  struct Cas {
    const char* nom;
    std::function<void(TypeParametresSmtp&)> avant;
    std::vector<TEditeurEssai::Edition> editions;
    bool resultat;
    size_t editionsFaites;
    qsizetype messages;
  };
  const std::vector<Cas> cas = {
      {"envoi par le serveur, rien de configuré",
       [](TypeParametresSmtp& p) { p.ComptesExpediteur.EnvoyerSurLeServeur = true; },
       {},
       true,
       0,
       0},
      {"complets", Completer, {}, true, 0, 0},
      {"annulé", NeRienCompleter, {}, false, 1, 1},
      {"complétés", NeRienCompleter, {Completer}, true, 1, 1},
      {"validés incomplets puis annulé", NeRienCompleter, {NeRienCompleter}, false, 2, 2},
      {"validés incomplets puis complétés", NeRienCompleter, {NeRienCompleter, Completer}, true, 2, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const IPtr<TEditeurEssai> editeur = Preparer(c.avant, c.editions);
    EXPECT_EQ(TUtilitaireMailSMTP::VerificationParamSMTP(&registre_), c.resultat);
    EXPECT_EQ(editeur->appels, c.editionsFaites);
    EXPECT_EQ(messages_->questions, QStringList(c.messages, message));
  }
}

// The components of complete settings with fresh tokens; otherwise the
// editor, and an abort with the reason when the user cancels it; a failed
// token refresh is also said at once.
TEST_F(DemandeParametresInternet, ObtenirParametresEmail) {
  stockage_->SetGestionnaireMethodeEnvoi(
      Creer<TGestionnaireMethodeEnvoiEMail>(Creer<TInstanciateurConvertisseurStandard>(), nullptr));
  const QString incomplets = u"Les paramètres d'envoi des e-mails sont incomplets."_qs;
  const QString echec = u"L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué."_qs;
  // Expired tokens whose endpoint receives no secret: no refresh can start.
  const auto expires = [](TypeParametresSmtp& p) {
    Completer(p);
    p.ConfigSmtp.ConfigOAuth.PointTermJeton = u"http://auth.exemple/token"_qs;
    p.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = CompteurCourant() - 1000;
  };
  struct Cas {
    const char* nom;
    std::function<void(TypeParametresSmtp&)> avant;
    std::vector<TEditeurEssai::Edition> editions;
    QString abandon;  // empty: the components
    size_t editionsFaites;
    QStringList messages;
  };
  const std::vector<Cas> cas = {
      {"complets", Completer, {}, {}, 0, {}},
      {"incomplets, annulé", NeRienCompleter, {}, incomplets, 1, {}},
      {"incomplets, complétés", NeRienCompleter, {Completer}, {}, 1, {}},
      {"actualisation impossible, annulé", expires, {}, echec, 1, {u'|' + echec}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const IPtr<TEditeurEssai> editeur = Preparer(c.avant, c.editions);
    try {
      const TypeParametresEmail composants = ObtenirParametresEmail(&registre_);
      EXPECT_TRUE(c.abandon.isEmpty());
      EXPECT_NE(composants.ConvertisseurEMail, nullptr);
    } catch (const EAbort& e) {
      EXPECT_EQ(e.Message(), c.abandon);
    }
    EXPECT_EQ(editeur->appels, c.editionsFaites);
    EXPECT_EQ(messages_->questions, c.messages);
  }
}

}  // namespace
}  // namespace orvane
