#include "console/options_dynamiques/options_dynamiques.h"

#include "application/options_orvane.h"
#include "testing/proxy_service_local_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::TServiceOptionsDynamiquesEssai;

// An editor that records what it shows and runs a script in place of the user.
class TEditeurEssai : public TObjetInterfacable, public IEditeurOptionsDynamiques {
 public:
  TEditeurEssai() : TObjetInterfacable(true) {}

  bool Editer(const QString& ATitre, const TypeListeWrappers& AWrappers, ICommandesFichiersOptions* ACommandes) override {
    titre = ATitre;
    for (TOptionsWrapper* w : AWrappers) noms << w->NomOptions();
    if (pendant) pendant(AWrappers);
    for (const QChar c : commandes) {
      if (c == u'S') ACommandes->SauvegarderFichiers();
      if (c == u'D') ACommandes->SupprimerFichiers();
    }
    return ok;
  }

  QString commandes;  // S: save, D: delete
  bool ok = true;
  std::function<void(const TypeListeWrappers&)> pendant;
  QString titre;
  QStringList noms;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEditeurOptionsDynamiques>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The options text of a server whose records hold these values.
QString FluxServeur(bool debug, int32_t ralentissement, const QString& nomLibrairies = u"Options Librairies"_qs) {
  TypeOptionsLibrairies librairies{};
  librairies.debug = debug;
  librairies.TempsRalentissementArretServiceWindows = ralentissement;
  TypeOptionsTremline tremline{};
  tremline.LatenceImportAutomatique = 77;
  TOptionsWrapperRTTI<TypeOptionsLibrairies> w1(&librairies, DefautsOptionsDe<TypeOptionsLibrairies>());
  TOptionsWrapperRTTI<TypeOptionsTremline> w2(&tremline, DefautsOptionsDe<TypeOptionsTremline>());
  QString flux = FluxXMLOptionsDynamiques({&w1, &w2}, true);
  return flux.replace(u"nom=\"Options Librairies\""_qs, u"nom=\""_qs + nomLibrairies + u'"');
}

std::vector<std::unique_ptr<TOptionsWrapper>> WrappersServeur() {
  std::vector<std::unique_ptr<TOptionsWrapper>> w;
  w.push_back(std::make_unique<TOptionsWrapperLibrairiesAS>());
  w.push_back(std::make_unique<TOptionsWrapperTremlineAS>());
  w.push_back(std::make_unique<TOptionsWrapperServeurTremlineAS>());
  return w;
}

TEST(FluxXMLOptionsDynamiques, UnElementParWrapperDansLOrdre) {
  TypeOptionsLibrairies librairies{};
  librairies.TempsRalentissementArretServiceWindows = 5;
  TypeOptionsTremline tremline{};
  TOptionsWrapperRTTI<TypeOptionsLibrairies> w1(&librairies, DefautsOptionsDe<TypeOptionsLibrairies>());
  TOptionsWrapperRTTI<TypeOptionsTremline> w2(&tremline, DefautsOptionsDe<TypeOptionsTremline>());

  TDocumentDom document;
  ASSERT_TRUE(TDocumentDom::ChargerTexte(FluxXMLOptionsDynamiques({&w2, &w1}, true), document));
  const TNoeudDom racine = document.documentElement();
  EXPECT_EQ(racine.nodeName(), u"root"_qs);
  const TListeNoeudsDom enfants = racine.childNodes();
  ASSERT_EQ(enfants.length(), 2);
  EXPECT_EQ(enfants.item(0).nodeName(), u"optionsdyn"_qs);
  EXPECT_EQ(enfants.item(0).getAttribute(u"nom"_qs), u"Options Tremline"_qs);
  EXPECT_EQ(enfants.item(1).getAttribute(u"nom"_qs), u"Options Librairies"_qs);
  TNoeudDom valeur;
  ASSERT_TRUE(enfants.item(1).selectSingleNode(u"Integer[@nom='TempsRalentissementArretServiceWindows']/@val"_qs, valeur));
  EXPECT_EQ(valeur.nodeValue(), u"5"_qs);

  // Without rebuilding, the trees go into the records and are written as they are.
  librairies.TempsRalentissementArretServiceWindows = 9;
  const int32_t debug = [&] {
    for (int32_t n = 0; n < w1.GetNbOptions(); ++n)
      if (w1.GetStrIdentifiant(n) == u"debug"_qs) return n;
    return -1;
  }();
  ASSERT_GE(debug, 0);
  ASSERT_TRUE(w1.EditerOptionNumero(debug, nullptr));
  const QString flux = FluxXMLOptionsDynamiques({&w1}, false);
  EXPECT_TRUE(librairies.debug);
  EXPECT_EQ(librairies.TempsRalentissementArretServiceWindows, 5);
  EXPECT_TRUE(flux.contains(u"<Integer nom=\"TempsRalentissementArretServiceWindows\" val=\"5\"/>"_qs)) << flux.toStdString();
}

class EditionOptionsDynamiques : public testing::Test {
 protected:
  EditionOptionsDynamiques()
      : service(Creer<TServiceOptionsDynamiquesEssai>()),
        gardeService(service),
        editeur(Creer<TEditeurEssai>()),
        gardeEditeur(editeur),
        librairiesAvant(OptionsLibrairies()) {
    proxies.AjouterProxy(Creer<test::TProxyServiceLocalEssai>(IServiceASOptionsDynamiquesServeur::IID, service));
  }
  ~EditionOptionsDynamiques() override {
    // The console's own records never change.
    EXPECT_EQ(OptionsLibrairies().debug, librairiesAvant.debug);
    EXPECT_EQ(OptionsLibrairies().TempsRalentissementArretServiceWindows,
              librairiesAvant.TempsRalentissementArretServiceWindows);
  }

  TServiceOptionsDynamiquesEssai* service;
  IPtr<IServiceASOptionsDynamiquesServeur> gardeService;
  TEditeurEssai* editeur;
  IPtr<IEditeurOptionsDynamiques> gardeEditeur;
  TListeProxiesServicesInvocables proxies;
  TypeOptionsLibrairies librairiesAvant;
};

// The commands pressed in the editor give the lists sent; Cancel sends nothing.
TEST_F(EditionOptionsDynamiques, ListesEnvoyees) {
  const QStringList tous = {u"Options Librairies"_qs, u"Options Tremline"_qs, u"Options Serveur Tremline"_qs};
  const struct {
    const char* nom;
    QString commandes;
    bool ok;
    QStringList aSauvegarder;
    QStringList aSupprimer;
  } cas[] = {
      {"aucune commande", u""_qs, true, {}, {}},
      {"sauvegarder", u"S"_qs, true, tous, {}},
      {"sauvegarder deux fois", u"SS"_qs, true, tous, {}},
      {"sauvegarder puis supprimer", u"SD"_qs, true, {}, tous},
      {"supprimer puis sauvegarder", u"DS"_qs, true, tous, {}},
      {"annuler", u"SD"_qs, false, {}, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    service->flux = FluxServeur(true, 42);
    service->envois = 0;
    editeur->commandes = c.commandes;
    editeur->ok = c.ok;
    TEditionOptionsDynamiquesServeur edition(WrappersServeur());
    EXPECT_EQ(edition.Executer(proxies, editeur), c.ok);
    EXPECT_EQ(service->envois, c.ok ? 1 : 0);
    if (!c.ok) continue;
    EXPECT_EQ(service->aSauvegarder, c.aSauvegarder);
    EXPECT_EQ(service->aSupprimer, c.aSupprimer);
    EXPECT_EQ(service->recu.count(u"<optionsdyn "_qs), 3);
  }
}

// The server's values reach the server wrappers by exact set name; a set
// the text lacks, or names in another case, leaves its wrapper at zero.
TEST_F(EditionOptionsDynamiques, ValeursDuServeurParNomExact) {
  const struct {
    const char* nom;
    QString nomLibrairies;
    bool debug;
    int32_t ralentissement;
  } cas[] = {
      {"nom exact", u"Options Librairies"_qs, true, 42},
      {"autre casse", u"options librairies"_qs, false, 0},
      {"nom inconnu", u"Options Inconnues"_qs, false, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    service->flux = FluxServeur(true, 42, c.nomLibrairies);
    bool vu = false;
    editeur->pendant = [&](const TypeListeWrappers& w) {
      vu = true;
      ASSERT_EQ(w.size(), 3u);
      const auto& librairies = static_cast<TOptionsWrapperLibrairiesAS*>(w[0])->Options();
      EXPECT_EQ(librairies.debug, c.debug);
      EXPECT_EQ(librairies.TempsRalentissementArretServiceWindows, c.ralentissement);
      EXPECT_EQ(static_cast<TOptionsWrapperTremlineAS*>(w[1])->Options().LatenceImportAutomatique, 77);
      EXPECT_EQ(static_cast<TOptionsWrapperServeurTremlineAS*>(w[2])->Options().TempsMaxFinGenerationBulletin, 0);
    };
    TEditionOptionsDynamiquesServeur edition(WrappersServeur());
    EXPECT_TRUE(edition.Executer(proxies, editeur));
    EXPECT_TRUE(vu);
    EXPECT_EQ(editeur->titre, u"Options dynamique du serveur"_qs);
    EXPECT_EQ(editeur->noms.mid(editeur->noms.size() - 3),
              (QStringList{u"Options Librairies"_qs, u"Options Tremline"_qs, u"Options Serveur Tremline"_qs}));
    // What is sent back holds the server's values for the set that was read.
    EXPECT_EQ(service->recu.contains(u"<Integer nom=\"TempsRalentissementArretServiceWindows\" val=\"42\"/>"_qs),
              c.ralentissement == 42);
  }
}

// A failure ends the edit before the editor and sends nothing.
TEST_F(EditionOptionsDynamiques, EchecsSansEnvoi) {
  const struct {
    const char* nom;
    std::function<void()> preparer;
    QString debutMessage;
  } cas[] = {
      {"appel en échec", [&] { service->enPanne = true; }, u"appel en échec"_qs},
      {"texte illisible", [&] { service->flux = u"<root><optionsdyn"_qs; },
       u"Les options envoyées par le serveur ne sont pas un document XML"_qs},
      {"texte trop long", [&] { service->flux = QString(kTailleMaxOptionsDynamiques + 1, u' '); },
       u"Les options envoyées par le serveur dépassent"_qs},
      {"valeur d'un autre genre",
       [&] {
         service->flux = u"<root><optionsdyn nom=\"Options Librairies\"><String nom=\"debug\" val=\"x\"/></optionsdyn></root>"_qs;
       },
       QString()},
      {"service absent", [&] { proxies.Vider(); }, u"Service non recensé"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    service->enPanne = false;
    c.preparer();
    editeur->titre.clear();
    TEditionOptionsDynamiquesServeur edition(WrappersServeur());
    try {
      edition.Executer(proxies, editeur);
      ADD_FAILURE() << "pas d'exception";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().startsWith(c.debutMessage)) << e.Message().toStdString();
    }
    EXPECT_TRUE(editeur->titre.isEmpty());
    EXPECT_EQ(service->envois, 0);
  }
}

}  // namespace
}  // namespace orvane
