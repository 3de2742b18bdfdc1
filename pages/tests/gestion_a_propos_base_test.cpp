// What a server tells of its base (the about-the-base objects) and the
// hosting files' treatment, against the test server's "fichier_base" and
// "hebergement" (in process and as the program); the picture rule and the
// generation report as tables.
#include "pages/bases/gestion_a_propos_base.h"

#include "application/identite/information_application_programme.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "pages/bases/generation_fichiers_hebergement.h"
#include "pages/bases/gestion_fichier_base.h"
#include "testing/modele_publication_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace orvane {
namespace {

// Gives a test a temporary folder tree and a test server started over it. SetUp prepares the tree,
// Demarrer starts the server, and the test then creates its objects from essai->Modele(). The
// suite runs once for each way of launching the server.
class AProposBase : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  // The metadata is declared before a server exists. A failed ASSERT here makes googletest skip
  // the test body, so no server is started over a missing tree.
  void SetUp() override {
    DeclarerMetaInfosGestionFichierADistance();
    ASSERT_TRUE(arbre.isValid());
    // The scenario maps the letter C to the folder C under the tree's root, so this is where
    // C:\Bases is found on the real disk.
    ASSERT_TRUE(QDir().mkpath(arbre.filePath(u"C/Bases"_qs)));
  }
  // The server loaded C:\Bases\Lycee.velmo, with these services and members.
  void Demarrer(const QStringList& services, const QJsonObject& aPropos = {}, const QJsonObject& membres = {}) {
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QJsonObject fichierBase{{u"chargee"_qs, true}, {u"nom"_qs, u"C:\\Bases\\Lycee.velmo"_qs}};
    // QJsonObject::insert replaces a key already there, so an entry of aPropos named "nom" or
    // "chargee" would override the default just above.
    for (auto it = aPropos.begin(); it != aPropos.end(); ++it) fichierBase.insert(it.key(), it.value());
    QJsonObject scenario{
        {u"systeme_fichiers"_qs,
         QJsonObject{{u"racine"_qs, arbre.path()},
                     {u"disques"_qs, QJsonArray{QJsonObject{{u"nom"_qs, u"Système"_qs}, {u"lettre"_qs, u"C"_qs}}}}}},
        {u"fichier_base"_qs, fichierBase}};
    // The same replacement applies to whole members: a "fichier_base" given in membres would take
    // the place of the complete object built above, the entries of aPropos included.
    for (auto it = membres.begin(); it != membres.end(); ++it) scenario.insert(it.key(), it.value());
    QString erreur;
    // A failed ASSERT leaves this function but not the test that called it, which is why the
    // callers wrap Demarrer in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(
        essai->DemarrerAvec(QStringList{u"systeme_fichiers"_qs, u"fichier_base"_qs} + services, scenario, erreur))
        << erreur.toStdString();
    TGestionASFichierBase* f = GestionASFichierBaseDe(essai->Modele());
    ASSERT_NE(f, nullptr);
    // The refresh comes after the start, so that the objects a test creates find a base manager
    // brought up to date with this server.
    f->Actualiser();
  }
  // Turns the recorded calls into lines that compare as text: the method, then the members
  // present, each after a "|". A generation into C:\Bases\Heb without overwriting reads
  // "GenererFichiers|C:\Bases\Heb|H123|non|SRG_OK".
  QStringList Appels(const QStringList& methodes) const {
    QStringList r;
    for (const QJsonObject& a : essai->Appels(methodes)) {
      QString ligne = a.value(u"methode"_qs).toString();
      // The order of this list is the order in the line, whatever the order in the recorded
      // object. An absent member leaves no empty field behind.
      for (const char16_t* cle : {u"commentaire", u"dossier", u"numero", u"ecraser", u"statut"}) {
        const QJsonValue v = a.value(QString::fromUtf16(cle));
        // Booleans become "oui" or "non". The rest goes through toString(), which gives an empty
        // text for a number, so a numeric member would show as a bare "|".
        if (!v.isUndefined())
          ligne += u'|' + (v.isBool() ? QString::fromLatin1(v.toBool() ? "oui" : "non") : v.toString());
      }
      r << ligne;
    }
    return r;
  }

  // Declared before essai and so destroyed after it: the server is gone by the time its folder
  // tree is deleted.
  QTemporaryDir arbre;
  std::unique_ptr<test::TModelePublicationEssai> essai;
};

// The second event has no kind, which is the case where product and kind cannot both be given. The
// quantities hold three counts, leaving the later kinds to read as 0.
const QJsonObject kAPropos{
    {u"a_propos"_qs,
     QJsonObject{
         {u"commentaire"_qs, u"Base de l'année"_qs},
         {u"version"_qs, u"2024.0.3.1"_qs},
         {u"produit"_qs, u"POV_BRELCAM"_qs},
         {u"taille"_qs, u"12 Mo"_qs},
         {u"date"_qs, u"lundi 2 septembre 2024"_qs},
         {u"date_modification"_qs, 45537.5},
         {u"droit_commentaire"_qs, true},
         {u"evenements"_qs, QJsonArray{QJsonObject{{u"automatique"_qs, true},
                                                   {u"application"_qs, u"Serveur VELMO 2024"_qs},
                                                   {u"date"_qs, u"02/09/2024"_qs},
                                                   {u"libelle"_qs, u"Sauvegarde"_qs},
                                                   {u"produit"_qs, u"POV_VELMO"_qs},
                                                   {u"genre"_qs, u"GAI_ServeurDonnees"_qs}},
                                       QJsonObject{{u"libelle"_qs, u"Import"_qs}, {u"produit"_qs, u"POV_VELMO"_qs}}}},
         {u"grille"_qs, QJsonObject{{u"sequences_par_jour"_qs, 10}, {u"pas_horaire"_qs, u"30 min"_qs}}}}},
    {u"donnees_quantitatives"_qs, QJsonArray{12, 40, 25}}};

// Reads the facts through several getters, some of them twice, then counts the calls the server
// received: one for the facts and one for the quantities.
TEST_P(AProposBase, LesFaitsDeLaBaseDemandesUneFois) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({}, kAPropos));
  const IPtr<IGestionAProposBaseTremline> g(Creer<TGestionAProposBaseAS>(essai->Modele()));
  const IPtr<IFournisseurDonneesQuantitativesBaseKel> d(
      Creer<TFournisseurDonneesQuantitativesBaseKelAS>(essai->Modele()));
  QString commentaire;
  bool droit = false;
  g->GetCommentaire(commentaire, droit);
  EXPECT_EQ(commentaire, u"Base de l'année"_qs);
  EXPECT_TRUE(droit);
  EXPECT_EQ(g->GetVersionFichierBase().EnChaine(u"."_qs), u"2024.0.3.1"_qs);
  EXPECT_EQ(g->GetProduitFichierBase(), POV_BRELCAM);
  // True asks for the full path and false for the file name alone. Both come from the "nom" of
  // "fichier_base", as the "a_propos" object holds no name.
  EXPECT_EQ(g->GetNomBase(true), u"C:\\Bases\\Lycee.velmo"_qs);
  EXPECT_EQ(g->GetNomBase(false), u"Lycee.velmo"_qs);
  QString taille;
  QString date;
  double dateModification = 0;
  g->GetTailleEtDate(taille, date, dateModification);
  EXPECT_EQ(taille, u"12 Mo"_qs);
  EXPECT_EQ(date, u"lundi 2 septembre 2024"_qs);
  EXPECT_DOUBLE_EQ(dateModification, 45537.5);
  EXPECT_EQ(g->GetInfoParametresGrille().SequencesParJour, 10u);
  EXPECT_EQ(g->GetInfoParametresGrille().StrDureePasHoraire, u"30 min"_qs);
  EXPECT_TRUE(g->GetSessionCourante());

  // The history is numbered from 1; product and kind only when both are defined.
  ASSERT_EQ(g->GetNombreEvenements(), 2);
  EXPECT_TRUE(g->EvenementAutomatique(1));
  EXPECT_EQ(g->EvenementLibelle(1), u"Sauvegarde"_qs);
  EXPECT_EQ(g->EvenementDate(1), u"02/09/2024"_qs);
  EXPECT_EQ(g->EvenementApplication(1), u"Serveur VELMO 2024"_qs);
  EXPECT_EQ(g->EvenementLibelle(2), u"Import"_qs);
  // Both variables start at undefined values, so the values expected after event 1 must have been
  // written by the call. For event 2 the answer false is what counts, and the variables are not
  // looked at again.
  TypeProduitOrvane produit = POV_NONASSIGNE;
  TypeGenreApplicationOrvane genre = GAI_Indefini;
  EXPECT_TRUE(g->EvenementProduitEtGenre(1, produit, genre));
  EXPECT_EQ(produit, POV_VELMO);
  EXPECT_EQ(genre, GAI_ServeurDonnees);
  EXPECT_FALSE(g->EvenementProduitEtGenre(2, produit, genre));
  // With two events the valid numbers are 1 and 2. The value just below, the one just above and a
  // negative one each raise ERangeError instead of giving an empty caption.
  for (const int32_t hors : {0, 3, -1}) EXPECT_THROW(g->EvenementLibelle(hors), ERangeError) << hors;

  // The 36 counts in the kinds' order.
  EXPECT_EQ(d->GetDonnee(DQ_Matieres), 12);
  EXPECT_EQ(d->GetDonnee(DQ_Professeurs), 40);
  EXPECT_EQ(d->GetDonnee(DQ_Classes), 25);
  // This kind lies beyond the three counts sent, and a missing count reads as 0.
  EXPECT_EQ(d->GetDonnee(DQ_AlerteExercice), 0);

  // Asked once each, whatever was read afterwards.
  EXPECT_EQ(Appels({u"GetInfosAProposBase"_qs, u"GetDonneesQuantitativesBaseKel"_qs}),
            (QStringList{u"GetInfosAProposBase"_qs, u"GetDonneesQuantitativesBaseKel"_qs}));
}

// Three modifications lead to two sends. The first text equals the comment read from the server
// and is dropped; the trailing space of the second is enough to make it a change, since the
// comparison does not trim.
TEST_P(AProposBase, CommentaireEnvoyeSeulementQuandIlChange) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({}, kAPropos));
  const IPtr<IGestionAProposBaseTremline> g(Creer<TGestionAProposBaseAS>(essai->Modele()));
  g->ModifierCommentaire(u"Base de l'année"_qs);
  g->ModifierCommentaire(u"Base de l'année "_qs);
  // The comment held stays as it was: the same text is sent again.
  g->ModifierCommentaire(u"Base de l'année "_qs);
  // The getter still gives the text first read, without the space, even after two successful
  // sends.
  QString commentaire;
  bool droit = false;
  g->GetCommentaire(commentaire, droit);
  EXPECT_EQ(commentaire, u"Base de l'année"_qs);
  EXPECT_EQ(Appels({u"ModifierCommentaireBase"_qs}), (QStringList{u"ModifierCommentaireBase|Base de l'année "_qs,
                                                                  u"ModifierCommentaireBase|Base de l'année "_qs}));
}

// Starts a server of its own with no service at all, since Demarrer would add "fichier_base". The
// creation stands inside the macro because the exception comes while the object is being made,
// before a caller holds a pointer.
TEST_P(AProposBase, SansLeServiceLaCreationLeve) {
  essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
  QString erreur;
  ASSERT_TRUE(essai->DemarrerAvec({}, {}, erreur)) << erreur.toStdString();
  EXPECT_THROW((void)IPtr<IGestionAProposBaseTremline>(Creer<TGestionAProposBaseAS>(essai->Modele())), Exception);
  EXPECT_THROW((void)IPtr<IFournisseurDonneesQuantitativesBaseKel>(
                   Creer<TFournisseurDonneesQuantitativesBaseKelAS>(essai->Modele())),
               Exception);
}

// Runs three generations into one folder: a first one, one refused because files exist, and one
// that overwrites. The files are checked on the real disk as well as through the status returned.
TEST_P(AProposBase, HebergementEcritLesFichiersEtDemandeAvantDeRemplacer) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({u"hebergement"_qs}, {},
                                   {{u"hebergement"_qs, QJsonObject{{u"elements"_qs, QJsonArray{3, 0, 5, 1, 2}}}}}));
  const IPtr<ITraitementGenerationFichiersHebergement> t(
      Creer<TTraitementGenerationFichiersHebergementAS>(essai->Modele()));
  EXPECT_EQ(t->GetNomBase(), u"C:\\Bases\\Lycee.velmo"_qs);
  // Filled by the call, indexed by file kind. The five scripted counts follow the kinds, so the
  // first, 3, comes back for the photos and the last, 2, for the pupils' documents.
  TArrayDetailFichierGenereH details;
  EXPECT_EQ(t->GenererFichiers(u"C:\\Bases\\Heb"_qs, u"H123"_qs, false, nullptr, details),
            TypeStatutRetourGeneration::SRG_OK);
  EXPECT_EQ(details[GFH_Photos].NomFichier, u"H123.HPhotos"_qs);
  EXPECT_EQ(details[GFH_Photos].NombreElements, 3);
  EXPECT_EQ(details[GFH_DocumentsJointsEleves].NomFichier, u"H123.HDocJointEleve"_qs);
  EXPECT_EQ(details[GFH_DocumentsJointsEleves].NombreElements, 2);
  // SetUp made C/Bases but not Heb, so this also shows that the destination folder is created by
  // the generation.
  EXPECT_TRUE(QFile::exists(arbre.filePath(u"C/Bases/Heb/H123.HCourriers"_qs)));
  // An earlier generation is there: nothing written without overwriting.
  QFile::remove(arbre.filePath(u"C/Bases/Heb/H123.HPhotos"_qs));
  details = {};
  EXPECT_EQ(t->GenererFichiers(u"C:\\Bases\\Heb"_qs, u"H123"_qs, false, nullptr, details),
            TypeStatutRetourGeneration::SRG_FichiersExistants);
  EXPECT_FALSE(QFile::exists(arbre.filePath(u"C/Bases/Heb/H123.HPhotos"_qs)));
  EXPECT_EQ(t->GenererFichiers(u"C:\\Bases\\Heb"_qs, u"H123"_qs, true, nullptr, details),
            TypeStatutRetourGeneration::SRG_OK);
  EXPECT_TRUE(QFile::exists(arbre.filePath(u"C/Bases/Heb/H123.HPhotos"_qs)));
  // A folder outside the tree is refused with the server's message.
  EXPECT_THROW(t->GenererFichiers(u"Z:\\Ailleurs"_qs, u"H123"_qs, false, nullptr, details), Exception);
  // The first three calls are compared, so whatever is recorded for the refused folder Z: has no
  // effect here. The refusal for existing files is an ordinary status and not an exception.
  EXPECT_EQ(Appels({u"GenererFichiers"_qs}).mid(0, 3),
            (QStringList{u"GenererFichiers|C:\\Bases\\Heb|H123|non|SRG_OK"_qs,
                         u"GenererFichiers|C:\\Bases\\Heb|H123|non|SRG_FichiersExistants"_qs,
                         u"GenererFichiers|C:\\Bases\\Heb|H123|oui|SRG_OK"_qs}));
}

TEST_P(AProposBase, HebergementSansLeServiceReussitSansDetails) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({}));
  const IPtr<ITraitementGenerationFichiersHebergement> t(
      Creer<TTraitementGenerationFichiersHebergementAS>(essai->Modele()));
  TArrayDetailFichierGenereH details;
  // A value other than zero is put in first: the comparison below then proves that the call
  // empties the details, and does not merely leave them alone.
  details[GFH_Photos].NombreElements = 7;
  EXPECT_EQ(t->GenererFichiers(u"C:\\Bases\\Heb"_qs, u"H123"_qs, false, nullptr, details),
            TypeStatutRetourGeneration::SRG_OK);
  EXPECT_EQ(details, TArrayDetailFichierGenereH{});
}

// The last argument names each run after its launch mode. Googletest requires these names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lancements, AProposBase, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

// The file's product wins when it differs from the application's and belongs to the family.
// Otherwise the base's extension decides, in any case, and the application's product comes last.
// So VELMO with a BRELCAM file shows BRELCAM even for "x.velmo", while "x.velmo.dat" counts as an
// unknown extension.
TEST(NomImageAProposBase, ProduitDuFichierPuisExtensionPuisApplication) {
  const struct {
    TypeProduitOrvane application;
    TypeProduitOrvane fichier;
    const char16_t* base;
    const char16_t* image;
    TypeProduitOrvane montre;
  } cas[] = {
      {POV_VELMO, POV_BRELCAM, u"C:\\B\\x.velmo", u"AProposBaseBRL", POV_BRELCAM},
      {POV_VELMO, POV_BRELCAMPRIM, u"C:\\B\\x.velmo", u"AProposBaseBRLPrim", POV_BRELCAMPRIM},
      {POV_BRELCAM, POV_VELMO, u"x.brl", u"AProposBaseVelmo", POV_VELMO},
      // The same product, or one outside the family: the extension decides.
      {POV_VELMO, POV_VELMO, u"C:\\B\\x.BRL", u"AProposBaseBRL", POV_BRELCAM},
      {POV_SORVIK, POV_SORVIK, u"/b/x.Velmo", u"AProposBaseVelmo", POV_VELMO},
      {POV_VELMO, POV_NONASSIGNE, u"x.brl", u"AProposBaseBRL", POV_BRELCAM},
      // Then the application's product.
      {POV_VELMO, POV_NONASSIGNE, u"x.dat", u"AProposBaseVelmo", POV_VELMO},
      {POV_BRELCAM, POV_SORVIK, u"x.dat", u"AProposBaseBRL", POV_BRELCAM},
      {POV_BRELCAMPRIM, POV_BRELCAMPRIM, u"x.dat", u"", POV_BRELCAMPRIM},
      {POV_SORVIK, POV_NONASSIGNE, u"x.velmo.dat", u"", POV_SORVIK},
  };
  for (const auto& c : cas) {
    // Reset for each row, so the product expected must come from this call. It is set even when no
    // picture is found, as in the last two rows.
    TypeProduitOrvane montre = POV_NONASSIGNE;
    EXPECT_EQ(NomImageAProposBase(c.application, c.fichier, QString::fromUtf16(c.base), montre),
              QString::fromUtf16(c.image))
        << QString::fromUtf16(c.base).toStdString() << " " << int(c.application) << "/" << int(c.fichier);
    EXPECT_EQ(montre, c.montre) << QString::fromUtf16(c.base).toStdString();
  }
}

// The application's own product takes its usual version text. Another product takes the text built
// for that product, with the application's kind kept.
TEST(NomImageAProposBase, VersionNommantLeProduitMontre) {
  const IPtr<IInformationApplication> velmo =
      Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                     TypeVersion{{2024, 0, 3, 1}}, win64, FRANCE, SEN_Aucune);
  const TypeVersion version{{2023, 0, 2, 7}};
  EXPECT_EQ(TexteVersionAProposBase(velmo.get(), version, POV_VELMO), velmo->TexteVersionDe(version, 0, 0));
  const QString brelcam = TexteVersionAProposBase(velmo.get(), version, POV_BRELCAM);
  EXPECT_EQ(brelcam, velmo->TexteVersionProduit(version, 0, 0, POV_BRELCAM, GAI_AdminServeurDonnees));
  // Without this, the equality above would also hold if both texts were the same and the product
  // shown had no effect.
  EXPECT_NE(brelcam, velmo->TexteVersionDe(version, 0, 0));
}

// The details are filled in one order and reported in another, with the photos last. The letters,
// whose count is 0, get no line, and the CRLF stands between lines without one at the end.
TEST(ConstruireMessageStats, LignesAvecElementsDansLOrdreDuRapport) {
  TArrayDetailFichierGenereH details;
  details[GFH_Photos] = {u"H1.HPhotos"_qs, 3};
  details[GFH_ArchivesCourriers] = {u"H1.HCourriers"_qs, 0};
  details[GFH_DocumentsJoints] = {u"H1.HDocJoints"_qs, 5};
  details[GFH_DocumentsJointsEtablissement] = {u"H1.HDocJointEtablissement"_qs, 1};
  details[GFH_DocumentsJointsEleves] = {u"H1.HDocJointEleve"_qs, 2};
  EXPECT_EQ(ConstruireMessageStats(LignesRapportHebergement(details)),
            u"- 5 documents joints générés (fichier H1.HDocJoints)\r\n"
            u"- 1 documents joints établissement générés (fichier H1.HDocJointEtablissement)\r\n"
            u"- 2 documents joints élève générés (fichier H1.HDocJointEleve)\r\n"
            u"- 3 photos générées (fichier H1.HPhotos)"_qs);
  EXPECT_EQ(ConstruireMessageStats(LignesRapportHebergement(TArrayDetailFichierGenereH{})), QString());
}

// The text follows the last extension, compared with its case: "a.b.HDocJointEleve" is known and
// "a.hphotos" is not. A count of 0 or less gives no text even for a known extension, and a count
// of 1 keeps the plural wording.
TEST(ConstruireMessageStats, TexteChoisiParLExtensionExacte) {
  const struct {
    const char16_t* fichier;
    int32_t nombre;
    const char16_t* texte;
  } cas[] = {
      {u"a.HPhotos", 1, u"- 1 photos générées (fichier a.HPhotos)"},
      {u"a.HCourriers", 2, u"- 2 courriers archivés générés (fichier a.HCourriers)"},
      {u"a.HDocJoints", 3, u"- 3 documents joints générés (fichier a.HDocJoints)"},
      {u"a.b.HDocJointEleve", 4, u"- 4 documents joints élève générés (fichier a.b.HDocJointEleve)"},
      // Another case, another ending, no extension: unknown.
      {u"a.hphotos", 5, u"- 5 éléments inconnus (fichier a.hphotos)"},
      {u"a.HPhotos.bak", 6, u"- 6 éléments inconnus (fichier a.HPhotos.bak)"},
      {u"HPhotos", 7, u"- 7 éléments inconnus (fichier HPhotos)"},
      {u"a.HPhotos", 0, u""},
      {u"a.HPhotos", -2, u""},
  };
  for (const auto& c : cas) {
    // The span below points at this local line, which must therefore outlive the call.
    const TypeLigneMessage ligne{QString::fromUtf16(c.fichier), c.nombre};
    EXPECT_EQ(ConstruireMessageStats(std::span(&ligne, 1)), QString::fromUtf16(c.texte))
        << QString::fromUtf16(c.fichier).toStdString();
  }
}

}  // namespace
}  // namespace orvane
