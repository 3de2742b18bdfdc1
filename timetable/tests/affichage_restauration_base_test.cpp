/*
 * Checks the list of restorable backups and archives: its sort by columns, the text that each
 * column shows, and the file masks searched in each display mode. Ligne builds a row and Ordre
 * reads the whole table back as row numbers, so a sort is checked by comparing short lists of
 * numbers. The column tests fill a row's counts from its identity card before they read the texts.
 */
#include "timetable/affichage_restauration_base.h"

#include "timetable/carte_identite.h"
#include "timetable/infos_affichage_restauration_base.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using L = TypeAffichageRestaurationBase;
using T = TypeAffichageRestauration;

// Every row gets the same folder, so a sort by full name and a sort by file name must give the
// same order.
L Ligne(uint32_t numero, T type, TDateTime date, const QString& nom) {
  L l;
  l.NumeroOrdre = numero;
  l.TypeRestauration = type;
  l.DateHeure = date;
  l.StrNomFichierComplet = u"C:\\S\\"_qs + nom;
  l.StrNomFichierSeul = nom;
  return l;
}

// Positions start at 1, and the loop relies on LigneALaPosition returning false past the last row.
std::vector<uint32_t> Ordre(TAffichageRestaurationBase* table) {
  std::vector<uint32_t> numeros;
  L l;
  for (int32_t p = 1; table->LigneALaPosition(p, l); ++p) numeros.push_back(l.NumeroOrdre);
  return numeros;
}

// The base in service (1, in memory) first whatever the sort, dated
// before a later backup; then the default sort (date newest first, then
// kind) and the chosen ones; a change of columns re-sorts rows already there.
TEST(AffichageRestaurationBase, TrisParColonnes) {
  // Not held by a smart pointer: the Free at the end of the test releases it.
  TAffichageRestaurationBase* table = Creer<TAffichageRestaurationBase>();
  const TDateTime jour = EncodeDate(2024, 3, 5);
  // A fraction of a day is the time: 0.5 is noon and 0.75 is 18:00. Rows 1, 2 and 3 therefore tie
  // on the date and only the kind can separate them, while row 4 is the newest and row 5 dates
  // from the day before.
  table->AjouterLigne(Ligne(1, T::Memoire, jour + 0.5, u"Base"_qs));
  table->AjouterLigne(Ligne(2, T::Sauvegarde, jour + 0.5, u"cours"_qs));
  table->AjouterLigne(Ligne(3, T::Archive, jour + 0.5, u"Aube"_qs));
  table->AjouterLigne(Ligne(4, T::Sauvegarde, jour + 0.75, u"bzz"_qs));
  table->AjouterLigne(Ligne(5, T::Archive, jour - 1, u"Élan"_qs));
  // Read before SetColsTri is ever called, so these are the columns that a new table starts with.
  EXPECT_EQ(table->ColsTri(), (TAffichageRestaurationBaseDynArray{TCAC_DateHeure, TCAC_Type}));
  struct Cas {
    const char* nom;
    TAffichageRestaurationBaseDynArray colonnes;
    std::vector<uint32_t> ordre;
  };
  // Default sort, traced: 1 is in memory and leads, 4 is the newest, 3 and 2 tie at noon and the
  // archive goes before the backup, 5 is the oldest. By kind first, the archives 3 and 5 precede
  // the backups 4 and 2, each pair newest first. An empty list of columns sorts like the default.
  const std::vector<Cas> table_cas = {
      {"par défaut", {TCAC_DateHeure, TCAC_Type}, {1, 4, 3, 2, 5}},
      {"numéro", {TCAC_NumeroOrdre}, {1, 2, 3, 4, 5}},
      {"genre puis numéro décroissant de date", {TCAC_Type, TCAC_DateHeure}, {1, 3, 5, 4, 2}},
      {"nom seul sans casse", {TCAC_NomFichierSeul}, {1, 3, 4, 2, 5}},
      {"nom complet sans casse", {TCAC_NomFichierComplet}, {1, 3, 4, 2, 5}},
      {"colonnes ignorées puis numéro", {TCAC_NbCours, TCAC_NomRepertoireSeul, TCAC_NumeroOrdre}, {1, 2, 3, 4, 5}},
      {"sans colonne", {}, {1, 4, 3, 2, 5}},
  };
  for (const Cas& c : table_cas) {
    SCOPED_TRACE(c.nom);
    // The same table serves all cases, so each one starts from the order that the previous one
    // left. The last case follows a sort by number, so its expected order can only come from a new
    // sort.
    table->SetColsTri(c.colonnes);
    EXPECT_EQ(Ordre(table), c.ordre);
    EXPECT_EQ(table->ColsTri(), c.colonnes);
  }
  // A row added after a change of columns takes its place in that sort.
  table->SetColsTri({TCAC_NumeroOrdre});
  // Number 0 is below 1, yet the row in memory keeps the first position; the new row comes second.
  table->AjouterLigne(Ligne(0, T::Archive, jour, u"z"_qs));
  EXPECT_EQ(Ordre(table), (std::vector<uint32_t>{1, 0, 2, 3, 4, 5}));
  table->Free();
}

// The columns' names, titles, hints and widths, and what each shows.
TEST(AffichageRestaurationBase, Colonnes) {
  EXPECT_EQ(DescriptionColonneRestauration(TCAC_NumeroOrdre).Hint, u"Numéro d'ordre"_qs);
  EXPECT_EQ(DescriptionColonneRestauration(TCAC_Type).Hint, u"Type (sauvegarde ou archivage)"_qs);
  EXPECT_EQ(DescriptionColonneRestauration(TCAC_NomFichierComplet).Hint, u"Nom complet de la base"_qs);
  EXPECT_EQ(DescriptionColonneRestauration(TCAC_NbCours).Hint, u"Nombre de Cours"_qs);
  EXPECT_EQ(DescriptionColonneRestauration(TCAC_NbGroupes).Largeur, 100);
  EXPECT_EQ(DescriptionColonneRestauration(TCAC_NbServPrev).Titre, u"Serv.Prévis."_qs);
  EXPECT_EQ(TInfosAffichageRestaurationBase::GetColonneDeNom(u"NbAbsencesEleves"_qs), TCAC_NbAbsencesEleves);
  EXPECT_EQ(TInfosAffichageRestaurationBase::GetColonneDeNom(u"Nom dossier"_qs), TCAC_NomRepertoireSeul);
  // An unknown name gives no error but falls back to the kind column.
  EXPECT_EQ(TInfosAffichageRestaurationBase::GetColonneDeNom(u"inconnue"_qs), TCAC_Type);
  EXPECT_EQ(TInfosAffichageRestaurationBase::GetHintColonne(TCAC_NbNotes), u"Nombre de Notes"_qs);

  L sansCarte = Ligne(7, T::Archive, 0, u"a.arch"_qs);
  RemplirCompteursCarteIdentite(sansCarte);
  // The loop relies on the columns of counts being contiguous from TCAC_NbMatieres to the end of
  // the enumeration. A column added in that range must also show "-" for a row without a card.
  for (int32_t c = TCAC_NbMatieres; c < kNombreColonnesAffichageRestaurationBase; ++c)
    EXPECT_EQ(TexteColonneRestauration(sansCarte, static_cast<TypeColonneAffichageRestaurationBase>(c)), u"-"_qs);
  EXPECT_EQ(TexteColonneRestauration(sansCarte, TCAC_NumeroOrdre), u"7"_qs);
  EXPECT_EQ(TexteColonneRestauration(sansCarte, TCAC_NomFichierSeul), u"a.arch"_qs);

  // A card: its counts by column, its write date and origin; an unreadable
  // one leaves the row's date and "-" counts.
  L avecCarte = Ligne(2, T::Sauvegarde, 10, u"b.sauv"_qs);
  avecCarte.StrCarteIdentite =
      u"<CARTEIDENTITE><DATEECRITURE>2024-03-05 08:05:00</DATEECRITURE><NOMBASEORIGINAL>Orig</NOMBASEORIGINAL>"
      "<NBAPPREC>4</NBAPPREC><NBABSENCESRESSOURCES>6</NBABSENCESRESSOURCES><NBSERVICEPREVISIONNELS>9"
      "</NBSERVICEPREVISIONNELS></CARTEIDENTITE>"_qs;
  RemplirCompteursCarteIdentite(avecCarte);
  // The write date of the card replaces the date 10 that the row was built with.
  EXPECT_DOUBLE_EQ(avecCarte.DateHeure, EncodeDate(2024, 3, 5) + EncodeTime(8, 5, 0, 0));
  EXPECT_EQ(avecCarte.StrNomBaseOriginal, u"Orig"_qs);
  EXPECT_EQ(TexteColonneRestauration(avecCarte, TCAC_NbAppreciations), u"4"_qs);
  EXPECT_EQ(TexteColonneRestauration(avecCarte, TCAC_NbAbsences), u"6"_qs);
  EXPECT_EQ(TexteColonneRestauration(avecCarte, TCAC_NbServPrev), u"9"_qs);
  // The card holds no count of courses, so this column stays unknown although others were filled.
  EXPECT_EQ(TexteColonneRestauration(avecCarte, TCAC_NbCours), u"-"_qs);
  L illisible = Ligne(3, T::Sauvegarde, 10, u"c.sauv"_qs);
  illisible.StrCarteIdentite = u"<CARTEIDENTITE>"_qs;
  RemplirCompteursCarteIdentite(illisible);
  EXPECT_DOUBLE_EQ(illisible.DateHeure, 10);
  EXPECT_EQ(illisible.StrNbNotes, u"-"_qs);
}

// The masks by display mode, in search order; an empty folder gives none.
TEST(AffichageRestaurationBase, MasquesParMode) {
  // Flattens each mask to "path|kind number", with "|s" added when subfolders are searched, so
  // that one list comparison checks content and order together.
  const auto textes = [](const std::vector<TypeMasqueRestauration>& masques) {
    QStringList r;
    for (const TypeMasqueRestauration& m : masques)
      r << m.Masque + u'|' + QString::number(static_cast<int>(m.Genre)) + (m.AvecSousRepertoire ? u"|s"_qs : u""_qs);
    return r;
  };
  const QStringList communs = {u"C:\\S\\Lycee*.sauvs|2"_qs, u"C:\\S\\Lycee*.sauv.zip|2"_qs, u"C:\\S\\Lycee*.sauv|2"_qs,
                               u"D:\\A\\Lycee_*.archs|1"_qs, u"D:\\A\\Lycee_*.arch.zip|1"_qs};
  // The archive folder ends with a separator here and has none in the next call, yet the expected
  // masks are the same: the separator is added only when missing.
  EXPECT_EQ(textes(MasquesRestauration(u"Lycee"_qs, u"C:\\S"_qs, u"D:\\A\\"_qs, MALR_VELMO)),
            communs + (QStringList{u"D:\\A\\Lycee_*.arch|1"_qs, u"D:\\A\\Lycee-MS_*.arch|5"_qs}));
  EXPECT_EQ(textes(MasquesRestauration(u"Lycee"_qs, u"C:\\S"_qs, u"D:\\A"_qs, MALR_BRLVELMO)),
            communs + (QStringList{u"D:\\A\\Lycee.arch.zip|1|s"_qs}));
  EXPECT_EQ(textes(MasquesRestauration(u"Lycee"_qs, u"C:\\S"_qs, u"D:\\A"_qs, MALR_BRL)), communs);
  // With no backup folder only the archive masks remain, and a folder written with "/" is
  // continued with "/".
  EXPECT_EQ(textes(MasquesRestauration(u"b"_qs, QString(), u"/srv/a"_qs, MALR_BRL)),
            (QStringList{u"/srv/a/b_*.archs|1"_qs, u"/srv/a/b_*.arch.zip|1"_qs}));
  // The folder keeps its final separator, so folder and name joined give the full path again; a
  // name without a folder comes back unchanged.
  EXPECT_EQ(RepertoireFichierServeur(u"C:\\S\\x.sauv"_qs), u"C:\\S\\"_qs);
  EXPECT_EQ(NomFichierServeur(u"C:\\S\\x.sauv"_qs), u"x.sauv"_qs);
  EXPECT_EQ(NomFichierServeur(u"x.sauv"_qs), u"x.sauv"_qs);
}

}  // namespace
}  // namespace orvane
