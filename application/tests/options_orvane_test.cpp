/*
 * Checks the option wrappers, which present a record of options as a numbered list with path,
 * type, value and description as text. The console wrappers work on program-wide records such as
 * OptionsLibrairies(), while a server wrapper has a record of its own. The tests call Initialiser
 * before using option numbers, and find a number from its path through Numero. The last test loads
 * XML files into the program-wide records and must put everything back afterwards.
 */
#include "application/parametres/options_orvane.h"

#include "foundation/services_application/options_fondation.h"
#include "foundation/values/ligne_de_commande.h"
#include "testing/racines_temporaires_essai.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Searches the list in order and compares paths exactly, case included. Returns -1 when the path
// is unknown, so check the result before using it as an option number.
int32_t Numero(const TOptionsWrapper& w, const QString& chemin) {
  for (int32_t i = 0; i < w.GetNbOptions(); ++i)
    if (w.GetStrIdentifiant(i) == chemin) return i;
  return -1;
}

// The console wrappers with their set names and option counts.
TEST(OptionsOrvane, SeptEnregistrements) {
  struct Ligne {
    std::unique_ptr<TOptionsWrapper> wrapper;
    QString nom;
    int32_t options;
  };
  // The counts are exact, so adding or removing an option in a set means changing its number here.
  // The set name also gives the file name: Options Velmo is saved in a file ending with /Options
  // Velmo.xml.
  Ligne lignes[] = {
      {std::make_unique<TOptionsWrapperLibrairies>(), u"Options Librairies"_qs, 46},
      {std::make_unique<TOptionsWrapperAdminServeur>(), u"Options Admin Serveur"_qs, 5},
      {std::make_unique<TOptionsWrapperCommunProduits>(), u"Options CommunProduits"_qs, 131},
      {std::make_unique<TOptionsWrapperCommunProduitsFichiersInternet>(),
       u"Options CommunProduits Fichiers Internet"_qs, 20},
      {std::make_unique<TOptionsWrapperTremline>(), u"Options Tremline"_qs, 109},
      {std::make_unique<TOptionsWrapperVelmo>(), u"Options Velmo"_qs, 52},
      {std::make_unique<TOptionsWrapperServeurTremline>(), u"Options Serveur Tremline"_qs, 8},
  };
  for (Ligne& l : lignes) {
    SCOPED_TRACE(l.nom.toStdString());
    EXPECT_EQ(l.wrapper->NomOptions(), l.nom);
    EXPECT_TRUE(l.wrapper->FichierSauvegarde().endsWith(u'/' + l.nom + u".xml"_qs));
    l.wrapper->Initialiser();
    EXPECT_EQ(l.wrapper->GetNbOptions(), l.options);
    // With no file read, every program-wide variable holds its defaults.
    for (int32_t i = 0; i < l.wrapper->GetNbOptions(); ++i) EXPECT_TRUE(l.wrapper->GetEstValeurParDefaut(i)) << i;
  }
}

TEST(OptionsOrvane, QuelquesDefautsEtTypes) {
  struct Ligne {
    std::unique_ptr<TOptionsWrapper> wrapper;
    QString chemin, type, valeur, description;
  };
  // Values are compared as text: numbers in decimal, enumerations by constant name, sets as names
  // between square brackets. A row without a description simply leaves the description unchecked.
  Ligne lignes[] = {
      {std::make_unique<TOptionsWrapperLibrairies>(), u"xi.decalagenumeros"_qs, u"TypeOptionDecalage"_qs,
       u"cDecalageAucun"_qs, u"décalage numéros articles des xi (désactivez pour cacher les bugs)"_qs},
      {std::make_unique<TOptionsWrapperLibrairies>(), u"Interlocuteur.DelaiAttenteMax"_qs, u"Integer"_qs, u"30000"_qs,
       u"Attente maximale par un TTimeoutInterlocuteur (milli-secondes). 0 pour une attente infinie"_qs},
      {std::make_unique<TOptionsWrapperLibrairies>(), u"resultatbase.profondeurpileappels"_qs, u"Integer"_qs, u"-1"_qs,
       u"Profondeur pile d'appels (-1 pour tracer la pile complète)"_qs},
      {std::make_unique<TOptionsWrapperLibrairies>(), u"GuiOrvane.DelaiEditabiliteDoubleClicMultilignes"_qs,
       u"Cardinal"_qs, u"160"_qs, u"Pour que l'édition de cellule fonctionne avec élément multilignes"_qs},
      {std::make_unique<TOptionsWrapperCommunProduits>(), u"AideContextuelleDyn.ProduitsActifs"_qs,
       u"TypeProduitsOrvane"_qs, u"[POV_VELMO, POV_BRELCAM, POV_SORVIK, POV_BRELCAMPRIM]"_qs, QString()},
      {std::make_unique<TOptionsWrapperCommunProduits>(), u"AideContextuelleDyn.PaysDistributionActifs"_qs,
       u"TypePaysDistributions"_qs, u"[FRANCE, BELGIQUE, SUISSE, PAYSBAS, CANADA, USA]"_qs, QString()},
      {std::make_unique<TOptionsWrapperCommunProduits>(), u"Cloud.SimulerAccident"_qs, u"TypeAccidentCloud"_qs,
       u"cAccidentCloudAucun"_qs, QString()},
      {std::make_unique<TOptionsWrapperCommunProduits>(), u"ClientCASTest.nompartenaire"_qs, u"STRING"_qs,
       u"ClientCASTest"_qs, QString()},
      {std::make_unique<TOptionsWrapperCommunProduits>(), u"VisioBigBlueButton.Cle"_qs, u"STRING"_qs, QString(),
       QString()},
      {std::make_unique<TOptionsWrapperTremline>(), u"evaluateur.avec_cache_parties_liees"_qs,
       u"TypeModeCachePartiesLiees"_qs, u"[cCacheListePartiesLiees, cCacheArbre]"_qs, QString()},
      {std::make_unique<TOptionsWrapperTremline>(), u"GestionSemaines.ModeVerrou"_qs, u"TypeModeVerrouSemaines"_qs,
       u"cVerrousSemainesSecondaires"_qs, QString()},
      {std::make_unique<TOptionsWrapperVelmo>(), u"placementauto.timeout_resoluteur"_qs, u"Int64"_qs, u"300000"_qs,
       QString()},
      {std::make_unique<TOptionsWrapperVelmo>(), u"optimisation.parametres_amelioration"_qs,
       u"TypeParamsAmeliorationOptim"_qs, u"[TjsUtiliserGenantsIndirect]"_qs, QString()},
      {std::make_unique<TOptionsWrapperVelmo>(), u"repartitionsalles.max_depose_optimiseur"_qs, u"STRING"_qs,
       u"4,3,2,1"_qs, QString()},
      {std::make_unique<TOptionsWrapperServeurTremline>(), u"WebApiServeur.port"_qs, u"Cardinal"_qs, u"443"_qs,
       u"Port"_qs},
      {std::make_unique<TOptionsWrapperCommunProduitsFichiersInternet>(),
       u"TelechargementRessources.RepertoireImagesServeurLocal"_qs, u"STRING"_qs, u"images"_qs,
       u"Répertoire images serveur local"_qs},
  };
  for (Ligne& l : lignes) {
    SCOPED_TRACE(l.chemin.toStdString());
    l.wrapper->Initialiser();
    const int32_t n = Numero(*l.wrapper, l.chemin);
    // Stops the test on an unknown path, since -1 must not reach the getters below.
    ASSERT_GE(n, 0);
    EXPECT_EQ(l.wrapper->GetStrType(n), l.type);
    EXPECT_EQ(l.wrapper->GetStrValeur(n), l.valeur);
    if (!l.description.isEmpty()) {
      EXPECT_EQ(l.wrapper->GetStrDescription(n), l.description);
    }
  }
}

TEST(OptionsOrvane, UnWrapperServeurNeTouchePasAuxOptionsDeLaConsole) {
  // A copy, not a reference, so that a change to the console's record would show in the comparison
  // at the end.
  const TypeOptionsLibrairies avant = OptionsLibrairies();
  TOptionsWrapperLibrairiesAS w;
  EXPECT_FALSE(w.Options().ComparaisonsParIcu);
  // The record starts at zero and not at the defaults: this delay is 0 here, while the console's
  // default is 30000.
  EXPECT_EQ(w.Options().Interlocuteur.DelaiAttenteMax, 0);
  w.Initialiser();
  // Zeros until a server's values come, the defaults of the constant record beside them.
  const int32_t icu = Numero(w, u"ComparaisonsParIcu"_qs);
  EXPECT_EQ(w.GetStrValeur(icu), u"FALSE");
  // The value is FALSE but the default is true, so the option does not count as holding its
  // default.
  EXPECT_FALSE(w.GetEstValeurParDefaut(icu));
  // Two ways of changing an option are tried: taking the default, which makes ComparaisonsParIcu
  // true, and editing, which turns debug from false to true. Valider comes before the record is
  // read.
  EXPECT_TRUE(w.AffecterValeurParDefautAOptionNumero(icu));
  w.EditerOptionNumero(Numero(w, u"debug"_qs), nullptr);
  w.Valider();
  EXPECT_TRUE(w.Options().ComparaisonsParIcu);
  EXPECT_TRUE(w.Options().debug);
  EXPECT_EQ(OptionsLibrairies().debug, avant.debug);
  EXPECT_EQ(OptionsLibrairies().ComparaisonsParIcu, avant.ComparaisonsParIcu);
}

TEST(OptionsOrvane, ChargementAuDemarrage) {
  test::TRacinesTemporaires racines;
  // Forgets any folder worked out earlier, so that the save path is found again under the
  // temporary roots.
  TOptionsWrapper::OublierDossierSauvegarde();
  TLigneDeCommande::RemplacerParametres(QStringList{u"console"_qs, u"-options"_qs});
  // Copies of both records, taken before loading, because the files will overwrite program-wide
  // values.
  const TypeOptionsLibrairies librairies = OptionsLibrairies();
  const TypeOptionsOrvane orvane = OptionsOrvane();

  TOptionsWrapperLibrairies l;
  // The folder comes from the wrapper itself, so the files are written where loading will look for
  // them.
  const QString dossier = QFileInfo(l.FichierSauvegarde()).absolutePath();
  ASSERT_TRUE(QDir().mkpath(dossier));
  // The file is closed when f goes out of scope, so its content is complete before the options are
  // loaded.
  auto ecrire = [&](const QString& nom, const QByteArray& contenu) {
    QFile f(dossier + u'/' + nom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
  };
  // The element name gives the option's type and nom its name. A Proprietes element adds a level
  // to the path, so verifindexes inside xi is xi.verifindexes. A Boolean written as -1 reads as
  // true.
  ecrire(u"Options Librairies.xml"_qs, R"(<Options><Integer nom="TempsRalentissementArretServiceWindows" val="4"/>)"
                                       R"(<Proprietes nom="xi"><Boolean nom="verifindexes" val="-1"/></Proprietes>)"
                                       R"(</Options>)");
  ecrire(u"Options Velmo.xml"_qs, R"(<Options><Proprietes nom="trace"><Boolean nom="actif" val="-1"/>)"
                                  R"(</Proprietes></Options>)");
  ChargerOptionsOrvane();
  EXPECT_TRUE(OptionsLibrairies().xi.verifindexes);
  EXPECT_EQ(OptionsLibrairies().TempsRalentissementArretServiceWindows, 4);
  // This value also reaches the foundation's own options, which is why it has to be reset
  // separately at the end.
  EXPECT_EQ(OptionsFondation().TempsRalentissementArretServiceWindows, 4);
  EXPECT_TRUE(OptionsOrvane().trace.actif);
  // The Velmo file does not mention this option, so it keeps its default.
  EXPECT_EQ(OptionsOrvane().placementauto.timeout_placement, 30000);
  // The list is emptied: a second run reads nothing.
  OptionsOrvane().trace.actif = false;
  TOptionsWrapper::ChargerOptionsDeclarees();
  EXPECT_FALSE(OptionsOrvane().trace.actif);

  // Puts back the records, the foundation's value, the command line and the save folder. The
  // folder must be forgotten because it lay under the temporary roots, which end with this test.
  OptionsLibrairies() = librairies;
  OptionsOrvane() = orvane;
  OptionsFondation().TempsRalentissementArretServiceWindows = 0;
  TLigneDeCommande::RemplacerParametres(std::nullopt);
  TOptionsWrapper::OublierDossierSauvegarde();
}

}  // namespace
}  // namespace orvane
