/*
 * Checks the identity card of a base: reading it from XML, the errors of unreadable texts, writing
 * followed by a new reading, and the counts served by category of data. Carte wraps elements in
 * the root and Lire parses a text into a new card, so most tests go from a short XML text to the
 * card's getters. A flag given at creation says whether the client reference is in clear or
 * enciphered, and a text must be read with the mode in which it was written.
 */
#include "timetable/carte_identite.h"

#include "foundation/base/exceptions.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

// What an absent base name or client reference reads as, held once as a QString for the
// comparisons below.
const QString kAucune = QString::fromUtf16(kAucuneValeurCarteIdentite);

// Each call creates its own card, so no value is carried from one text to the next. An exception
// of the reading passes through to the caller.
IPtr<TCarteIdentiteKel> Lire(const QString& xml, bool referenceEnClair = true) {
  IPtr<TCarteIdentiteKel> carte(Creer<TCarteIdentiteKel>(true, referenceEnClair));
  carte->LireDepuisTexteXml(xml);
  return carte;
}

QString Carte(const QString& elements) { return u"<CARTEIDENTITE>"_qs + elements + u"</CARTEIDENTITE>"_qs; }

// What each small card reads as: missing elements take their defaults, a
// bad count or date reads as unknown without stopping the elements after it.
TEST(CarteIdentite, LectureDesFixtures) {
  // The sum of a day number and a fraction of a day, expected by the case that fills every
  // element.
  const TDateTime date = EncodeDate(2019, 8, 31) + EncodeTime(17, 5, 9, 0);
  struct Cas {
    const char* nom;
    QString xml;
    QString version;
    // In both dates 0 stands for unknown, whether the element is missing or cannot be read.
    TDateTime construction;
    TDateTime ecriture;
    QString nomOriginal;
    QString reference;
    // In the three counts -1 stands for unknown.
    int32_t matieres;
    int32_t cours;
    int32_t amenagements;
  };
  // Day 0 of TDateTime is 1899-12-30, and before it the time still counts away from zero:
  // 1899-12-29 06:00 is -1 - 0.25 = -1.25, which is why the time of the year 1010 is subtracted. A
  // count of -7 is kept as read, since only -1 means unknown. Spaces around a number are accepted,
  // as " 8 " shows, whereas a date with a "T" or in day/month/year form reads as 0.
  const std::vector<Cas> table = {
      {"racine seule", Carte({}), u"Millesime2018"_qs, 0, 0, kAucune, kAucune, -1, -1, -1},
      {"chaque élément",
       Carte(u"<VERSION>Millesime2016</VERSION><DATECONSTRUCTION>2019-08-31 17:05:09</DATECONSTRUCTION>"
             "<DATEECRITURE>2020-01-02 03:04:05</DATEECRITURE><NOMBASEORIGINAL>Lycée</NOMBASEORIGINAL>"
             "<REFERENCECLIENT>R-12</REFERENCECLIENT><NBMATIERES>12</NBMATIERES><NBCOURS>400</NBCOURS>"
             "<NBAMENAGEMENTS>0</NBAMENAGEMENTS>"_qs),
       u"Millesime2016"_qs, date, EncodeDate(2020, 1, 2) + EncodeTime(3, 4, 5, 0), u"Lycée"_qs, u"R-12"_qs, 12, 400, 0},
      {"compte non numérique puis compte lu",
       Carte(u"<NBMATIERES>douze</NBMATIERES><NBCOURS>-7</NBCOURS><NBAMENAGEMENTS>3</NBAMENAGEMENTS>"_qs),
       u"Millesime2018"_qs, 0, 0, kAucune, kAucune, -1, -7, 3},
      {"date d'une autre forme",
       Carte(u"<DATECONSTRUCTION>31/08/2019 17:05:09</DATECONSTRUCTION>"
             "<DATEECRITURE>2019-08-31T17:05:09.000+02:00</DATEECRITURE><NBCOURS>5</NBCOURS>"_qs),
       u"Millesime2018"_qs, 0, 0, kAucune, kAucune, -1, 5, -1},
      {"dates avant 1900",
       Carte(u"<DATECONSTRUCTION>1899-12-29 06:00:00</DATECONSTRUCTION>"
             "<DATEECRITURE>1010-01-02 03:04:05</DATEECRITURE>"_qs),
       u"Millesime2018"_qs, -1.25, EncodeDate(1010, 1, 2) - EncodeTime(3, 4, 5, 0), kAucune, kAucune, -1, -1, -1},
      {"date hors calendrier", Carte(u"<DATECONSTRUCTION>2019-13-40 25:00:00</DATECONSTRUCTION>"_qs),
       u"Millesime2018"_qs, 0, 0, kAucune, kAucune, -1, -1, -1},
      {"racine dans un document plus large",
       u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><CARTEIDENTITE><NBMATIERES> 8 </NBMATIERES></CARTEIDENTITE>"_qs,
       u"Millesime2018"_qs, 0, 0, kAucune, kAucune, 8, -1, -1},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    const IPtr<TCarteIdentiteKel> carte = Lire(c.xml);
    EXPECT_EQ(carte->Version(), c.version);
    // Compared with a tolerance of a few last bits, because the dates are sums of binary
    // fractions.
    EXPECT_DOUBLE_EQ(carte->DateConstruction(), c.construction);
    EXPECT_DOUBLE_EQ(carte->DateEcriture(), c.ecriture);
    EXPECT_EQ(carte->NomBaseOriginal(), c.nomOriginal);
    EXPECT_EQ(carte->ReferenceClient(), c.reference);
    EXPECT_EQ(carte->Compte(CCI_Matieres), c.matieres);
    EXPECT_EQ(carte->Compte(CCI_Cours), c.cours);
    EXPECT_EQ(carte->Compte(CCI_Amenagements), c.amenagements);
    // An unknown count is shown as a dash, not as "-1".
    EXPECT_EQ(carte->TexteCompte(CCI_Matieres), c.matieres == -1 ? u"-"_qs : QString::number(c.matieres));
  }
}

// Unreadable texts and documents without the card's root raise their texts;
// an empty text reads nothing.
TEST(CarteIdentite, ErreursDeLecture) {
  struct Cas {
    const char* nom;
    QString xml;
    // No value means that the reading must succeed; a value is the exact message expected.
    std::optional<QString> erreur;
  };
  // Two messages are told apart: the first for a text that the parser refuses, including one that
  // declares an entity, the second for well-formed XML whose root is not the card, even when a
  // card lies deeper inside.
  const std::vector<Cas> table = {
      {"XML invalide", u"<CARTEIDENTITE><NBCOURS>1</CARTEIDENTITE>"_qs, SErreurLectureCarteIdentiteXml.Charger()},
      {"pas du XML", u"carte"_qs, SErreurLectureCarteIdentiteXml.Charger()},
      {"entité déclarée", u"<!DOCTYPE C [<!ENTITY x \"1\">]><CARTEIDENTITE><NBCOURS>&x;</NBCOURS></CARTEIDENTITE>"_qs,
       SErreurLectureCarteIdentiteXml.Charger()},
      {"autre racine", u"<CARTE><NBCOURS>1</NBCOURS></CARTE>"_qs, SNoeudRacineCarteIdentiteInvalide.Charger()},
      {"carte sous une autre racine", u"<A><CARTEIDENTITE/></A>"_qs, SNoeudRacineCarteIdentiteInvalide.Charger()},
      {"texte vide", QString(), std::nullopt},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    IPtr<TCarteIdentiteKel> carte(Creer<TCarteIdentiteKel>(true, true));
    // Set before the reading, so that the empty text can be seen to leave existing values alone
    // instead of resetting them.
    carte->SetCompte(CCI_Cours, 9);
    if (!c.erreur) {
      carte->LireDepuisTexteXml(c.xml);
      EXPECT_EQ(carte->Compte(CCI_Cours), 9);
      continue;
    }
    try {
      carte->LireDepuisTexteXml(c.xml);
      // Reached only when nothing was thrown. It records the failure without throwing, so the
      // remaining cases still run.
      ADD_FAILURE() << "aucune exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), *c.erreur);
    }
  }
}

// A written card reads back every field, dates to the second, with the
// version the writer fixes; an enciphered card writes the marker enciphered.
TEST(CarteIdentite, EcritureRelue) {
  // Starts from another version on purpose: the text written below must carry Millesime2018, not
  // the version that was read.
  IPtr<TCarteIdentiteKel> carte = Lire(Carte(u"<VERSION>Millesime2010</VERSION>"_qs));
  carte->SetDateConstruction(EncodeDate(2019, 8, 31) + EncodeTime(17, 5, 9, 0));
  carte->SetDateEcriture(EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 58, 0));
  const IPtr<TCarteIdentiteKel> ancienne = Lire(Carte(u"<DATEECRITURE>1010-01-02 03:04:05</DATEECRITURE>"_qs));
  // A date before day 0 must also survive the round trip, where the time is subtracted from the
  // day number.
  EXPECT_DOUBLE_EQ(Lire(ancienne->EnTexteXml())->DateEcriture(), ancienne->DateEcriture());
  // The characters <, > and & must be escaped by the writer, or the text could not be read back as
  // this name.
  carte->SetNomBaseOriginal(u"Collège <Jean> & Fils"_qs);
  carte->SetReferenceClient(u"REF-1"_qs);
  // Mixes unknown and known counts: i = 0 gives -1, 1 gives 10, 2 gives 20, 3 gives -1 again.
  // Apart from -1 the values differ, so two swapped elements would show.
  for (int32_t i = 0; i < kNombreComptesCarteIdentite; ++i)
    carte->SetCompte(static_cast<TypeCompteCarteIdentite>(i), i % 3 == 0 ? -1 : i * 10);
  const QString xml = carte->EnTexteXml();
  EXPECT_TRUE(xml.contains(u"<DATECONSTRUCTION>2019-08-31 17:05:09</DATECONSTRUCTION>"_qs)) << xml.toStdString();
  const IPtr<TCarteIdentiteKel> relue = Lire(xml);
  EXPECT_EQ(relue->Version(), u"Millesime2018"_qs);
  EXPECT_DOUBLE_EQ(relue->DateConstruction(), carte->DateConstruction());
  EXPECT_DOUBLE_EQ(relue->DateEcriture(), carte->DateEcriture());
  EXPECT_EQ(relue->NomBaseOriginal(), carte->NomBaseOriginal());
  EXPECT_EQ(relue->ReferenceClient(), u"REF-1"_qs);
  // The element name is added to the message so that a failure tells which count was lost.
  for (int32_t i = 0; i < kNombreComptesCarteIdentite; ++i) {
    const auto compte = static_cast<TypeCompteCarteIdentite>(i);
    EXPECT_EQ(relue->Compte(compte), carte->Compte(compte)) << ElementCompteCarteIdentite(compte).toStdString();
  }
  // The elements in table order.
  EXPECT_LT(xml.indexOf(u"<VERSION>"_qs), xml.indexOf(u"<DATECONSTRUCTION>"_qs));
  EXPECT_LT(xml.indexOf(u"<REFERENCECLIENT>"_qs), xml.indexOf(u"<NBMATIERES>"_qs));
  EXPECT_LT(xml.indexOf(u"<NBCAHIERTEXTE>"_qs), xml.indexOf(u"<NBAMENAGEMENTS>"_qs));

  // Here the reference is not in clear, so the same mode is passed to Lire below.
  IPtr<TCarteIdentiteKel> chiffree(Creer<TCarteIdentiteKel>(true, false));
  chiffree->SetReferenceClient(u"secret"_qs);
  const QString texte = chiffree->EnTexteXml();
  EXPECT_FALSE(texte.contains(u"secret"_qs));
  EXPECT_FALSE(texte.contains(kAucune));
  // The reference that was set does not come back: the writer puts the marker in its place before
  // enciphering.
  EXPECT_EQ(Lire(texte, false)->ReferenceClient(), kAucune);
  // An enciphered reference that does not decipher reads as absent.
  EXPECT_EQ(Lire(Carte(u"<REFERENCECLIENT>zz</REFERENCECLIENT>"_qs), false)->ReferenceClient(), kAucune);
  // A properly enciphered reference is deciphered on reading, which shows that the marker obtained
  // above comes from the writer and not from the reader.
  EXPECT_EQ(
      Lire(Carte(u"<REFERENCECLIENT>"_qs + TypeLoginChiffre::Create(u"Abc"_qs).EnChaine() + u"</REFERENCECLIENT>"_qs),
           false)
          ->ReferenceClient(),
      u"Abc"_qs);
}

// The categories of the quantitative data by their counts.
TEST(CarteIdentite, DonneesParCategorie) {
  // Every count gets its own value, 100 plus its index, so a category linked to the wrong count
  // gives a wrong number.
  IPtr<TCarteIdentiteKel> carte(Creer<TCarteIdentiteKel>(true, true));
  for (int32_t i = 0; i < kNombreComptesCarteIdentite; ++i)
    carte->SetCompte(static_cast<TypeCompteCarteIdentite>(i), 100 + i);
  // Absences of teachers and of classes share one count, that of the resources. The last four
  // categories do not follow the counts, all of which are 100 or more here: two answer 0 and two
  // answer -1.
  const struct {
    TypeDonneeQuantitativeBaseKel genre;
    int32_t attendu;
  } cas[] = {
      {DQ_Matieres, 100 + CCI_Matieres},
      {DQ_Professeurs, 100 + CCI_Profs},
      {DQ_Eleves, 100 + CCI_Eleves},
      {DQ_ElevesArchives, 100 + CCI_AnciensEleves},
      {DQ_CoursEnEchec, 100 + CCI_CoursEnEchec},
      {DQ_AbsencesProfesseurs, 100 + CCI_AbsencesRessources},
      {DQ_AbsencesClasses, 100 + CCI_AbsencesRessources},
      {DQ_Amenagements, 100 + CCI_Amenagements},
      {DQ_Notes, 100 + CCI_Notes},
      {DQ_Appreciations, 100 + CCI_Appreciations},
      {DQ_CahiersDeTextes, 100 + CCI_CahiersDeTextes},
      {DQ_DocumentsJoints, 100 + CCI_DocumentsJoints},
      {DQ_Absences, 100 + CCI_AbsencesEleves},
      {DQ_Retards, 100 + CCI_Retards},
      {DQ_Sanctions, 100 + CCI_Sanctions},
      {DQ_QCM, 0},
      {DQ_Stages, 0},
      {DQ_Salles, -1},
      {DQ_AlerteExercice, -1},
  };
  for (const auto& c : cas) EXPECT_EQ(carte->GetDonnee(c.genre), c.attendu) << int(c.genre);
  // Reached through its interface.
  IPtr<IFournisseurDonneesQuantitativesBaseKel> fournisseur;
  // ASSERT stops the test here if the interface is not found, before the pointer is used on the
  // next line.
  ASSERT_TRUE(Supports(static_cast<IFSElements*>(carte.get()), fournisseur));
  EXPECT_EQ(fournisseur->GetDonnee(DQ_Cours), 100 + CCI_Cours);
}

}  // namespace
}  // namespace orvane
