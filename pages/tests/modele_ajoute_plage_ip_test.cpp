/*
 * Drives the model behind an "add addresses" dialog without any widget: text goes in through the
 * Saisir methods, and the tests read back the choices, captions, enabled states and result. The
 * model has two modes, a block (address plus prefix length) and a range (start and end), and keeps
 * what was typed in each while the other is shown. Both modes end in Resultat, a list of addresses
 * with prefixes that the tests compare as text. Table-driven cases use a fresh model each, except
 * the mode-switching test, whose steps build on one another and must run in order.
 */
#include "pages/publication/modele_ajoute_plage_ip.h"

#include "testing/application_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvane {
namespace {

QStringList Textes(const TypeTableauAdressesIP& adresses) {
  QStringList textes;
  for (const TypeAdresseIP& a : adresses) textes << a.EnChaine();
  return textes;
}

// A block address offers the lengths for which it starts its block, with
// the IPv4 masks and notes; the typed prefix is selected, else the full
// length; the indication and the result follow the selection.
TEST(ModeleAjoutePlageIP, ABlockAddressOffersTheLengthsOfItsBlocks) {
  struct Cas {
    QString saisie;
    QString adresse;
    QStringList premiers;  // the first items
    int32_t nombre;
    QString dernier;
    QString selection;  // closed box
    QString indication;
    QString resultat;
  };
  const std::vector<Cas> cas = {
      {u"192.168.1.0/24"_qs,
       u"192.168.1.0"_qs,
       {u"/32;255.255.255.255;(Cette adresse seulement)"_qs, u"/31;255.255.255.254"_qs},
       9,
       u"/24;255.255.255.0;(Adresse classe C)"_qs,
       u"24"_qs,
       u"Les adresses allant de 192.168.1.0 à 192.168.1.255 seront autorisées à se connecter au serveur à distance."_qs,
       u"192.168.1.0/24"_qs},
      {u"10.0.0.0"_qs,
       u"10.0.0.0"_qs,
       {u"/32;255.255.255.255;(Cette adresse seulement)"_qs},
       26,
       u"/7;254.0.0.0"_qs,
       u"32"_qs,
       u"L'adresse 10.0.0.0 sera autorisée à se connecter au serveur à distance."_qs,
       u"10.0.0.0"_qs},
      {u"0.0.0.0/0"_qs,
       u"0.0.0.0"_qs,
       {u"/32;255.255.255.255;(Cette adresse seulement)"_qs},
       33,
       u"/0;0.0.0.0;(Toutes les adresses)"_qs,
       u"0"_qs,
       u"Les adresses allant de 0.0.0.0 à 255.255.255.255 seront autorisées à se connecter au serveur à distance."_qs,
       u"0.0.0.0/0"_qs},
      {u"192.168.1.1/24"_qs,
       u"192.168.1.1"_qs,
       {u"/32;255.255.255.255;(Cette adresse seulement)"_qs},
       1,
       u"/32;255.255.255.255;(Cette adresse seulement)"_qs,
       u"32"_qs,
       u"L'adresse 192.168.1.1 sera autorisée à se connecter au serveur à distance."_qs,
       u"192.168.1.1"_qs},
      {u"172.16.0.0/16"_qs,
       u"172.16.0.0"_qs,
       {},
       21,
       u"/12;255.240.0.0"_qs,
       u"16"_qs,
       u"Les adresses allant de 172.16.0.0 à 172.16.255.255 seront autorisées à se connecter au serveur à distance."_qs,
       u"172.16.0.0/16"_qs},
      {u"fe80::/64"_qs,
       u"fe80::"_qs,
       {u"/128"_qs, u"/127"_qs},
       120,
       u"/9"_qs,
       u"64"_qs,
       u"Les adresses allant de fe80:: à fe80::ffff:ffff:ffff:ffff seront autorisées à se connecter au serveur à "
       u"distance."_qs,
       u"fe80::/64"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.saisie.toStdString());
    TModeleAjoutePlageIP m;
    // Nothing is typed yet, so there is neither a length to choose nor anything to confirm.
    EXPECT_FALSE(m.ValiderActif());
    EXPECT_FALSE(m.MasquesActifs());
    ASSERT_TRUE(m.SaisirAdresseBloc(c.saisie));
    EXPECT_EQ(m.AdresseBloc(), c.adresse);
    // Must stop the case on a mismatch, because the lines below index into the list and take its
    // last item.
    ASSERT_EQ(m.Masques().size(), c.nombre);
    for (int32_t i = 0; i < c.premiers.size(); ++i) EXPECT_EQ(m.Masques()[i], c.premiers[i]);
    EXPECT_EQ(m.Masques().constLast(), c.dernier);
    EXPECT_EQ(TModeleAjoutePlageIP::LongueurElement(m.Masques()[m.IndexMasque()]), c.selection);
    EXPECT_EQ(m.Indication(), c.indication);
    EXPECT_TRUE(m.IndicationVisible());
    EXPECT_TRUE(m.MasquesActifs());
    EXPECT_TRUE(m.ValiderActif());
    EXPECT_EQ(Textes(m.Resultat()), QStringList{c.resultat});
  }

  TModeleAjoutePlageIP m;
  ASSERT_TRUE(m.SaisirAdresseBloc(u"10.0.0.0"_qs));
  EXPECT_EQ(m.LongueurFamille(), 32);
  // Takes an index in the list, not a length. Items run down from the family's full length, so
  // index 24 is 32 - 24 = /8.
  m.ChoisirMasque(24);
  EXPECT_EQ(m.Masques()[24], u"/8;255.0.0.0;(Adresse classe A)"_qs);
  EXPECT_EQ(
      m.Indication(),
      u"Les adresses allant de 10.0.0.0 à 10.255.255.255 seront autorisées à se connecter au serveur à distance."_qs);
  EXPECT_EQ(Textes(m.Resultat()), QStringList{u"10.0.0.0/8"_qs});
}

// An invalid text shows "Adresse invalide" and changes nothing, in either mode.
TEST(ModeleAjoutePlageIP, AnInvalidAddressChangesNothing) {
  test::TMessagesProgramme messages;
  TModeleAjoutePlageIP m;
  ASSERT_TRUE(m.SaisirAdresseBloc(u"192.168.1.0/24"_qs));
  ASSERT_TRUE(m.SaisirDebutPlage(u"10.0.0.5"_qs));
  // An octet above 255, a word, a prefix beyond 32, nothing at all, and an overlong run of digits.
  for (const QString& texte : {u"300.1.1.1"_qs, u"abc"_qs, u"10.0.0.0/33"_qs, u""_qs, QString(40, u'1')}) {
    SCOPED_TRACE(texte.toStdString());
    messages->Messages.clear();
    EXPECT_FALSE(m.SaisirAdresseBloc(texte));
    EXPECT_FALSE(m.SaisirDebutPlage(texte));
    EXPECT_FALSE(m.SaisirFinPlage(texte));
    // One message for each of the three refused entries, so none is refused silently or reported
    // twice.
    ASSERT_EQ(messages->Messages.size(), 3);
    for (const QString& message : messages->Messages)
      EXPECT_TRUE(message.endsWith(u"|Adresse invalide"_qs)) << message.toStdString();
    EXPECT_EQ(m.AdresseBloc(), u"192.168.1.0"_qs);
    EXPECT_EQ(m.Masques().size(), 9);
    EXPECT_EQ(m.DebutPlage(), u"10.0.0.5"_qs);
    EXPECT_EQ(m.FinPlage(), u"10.0.0.6"_qs);
  }
  // An end of another family than the start.
  messages->Messages.clear();
  EXPECT_FALSE(m.SaisirFinPlage(u"fe80::1"_qs));
  EXPECT_EQ(messages->Messages.size(), 1);
  EXPECT_EQ(m.FinPlage(), u"10.0.0.6"_qs);
}

// A range is converted into its blocks, one line each in the conversion's
// order; a typed start resets the end to the next address, an end below the
// start swaps them, a typed prefix is dropped.
TEST(ModeleAjoutePlageIP, ARangeBecomesItsBlocksInOrder) {
  struct Cas {
    QString debut;
    QString fin;
    QString debutAffiche;
    QString finAffichee;
    QStringList lignes;
  };
  const std::vector<Cas> cas = {
      {u"192.168.1.0"_qs, u"192.168.1.255"_qs, u"192.168.1.0"_qs, u"192.168.1.255"_qs, {u"192.168.1.0/24"_qs}},
      {u"10.0.0.5"_qs,
       u"10.0.0.12"_qs,
       u"10.0.0.5"_qs,
       u"10.0.0.12"_qs,
       {u"10.0.0.5"_qs, u"10.0.0.6/31"_qs, u"10.0.0.12"_qs, u"10.0.0.8/30"_qs}},
      {u"10.0.0.12"_qs,
       u"10.0.0.5"_qs,
       u"10.0.0.5"_qs,
       u"10.0.0.12"_qs,
       {u"10.0.0.5"_qs, u"10.0.0.6/31"_qs, u"10.0.0.12"_qs, u"10.0.0.8/30"_qs}},
      {u"10.0.0.0/8"_qs, u"10.0.0.7/30"_qs, u"10.0.0.0"_qs, u"10.0.0.7"_qs, {u"10.0.0.0/29"_qs}},
      {u"10.0.0.9"_qs, u"10.0.0.9"_qs, u"10.0.0.9"_qs, u"10.0.0.9"_qs, {u"10.0.0.9"_qs}},
      {u"fe80::1"_qs, u"fe80::2"_qs, u"fe80::1"_qs, u"fe80::2"_qs, {u"fe80::1"_qs, u"fe80::2"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE((c.debut + u" - "_qs + c.fin).toStdString());
    TModeleAjoutePlageIP m;
    m.ChangerMode(TModeleAjoutePlageIP::mpiPlage);
    EXPECT_FALSE(m.FinPlageActive());
    EXPECT_FALSE(m.BlocsPlageVisibles());
    ASSERT_TRUE(m.SaisirDebutPlage(c.debut));
    bool bouclee = false;
    EXPECT_EQ(m.FinPlage(), TypeAdresseIP::FromString(m.DebutPlage()).Incre(bouclee).EnChaine());
    EXPECT_TRUE(m.FinPlageActive());
    EXPECT_TRUE(m.ValiderActif());
    ASSERT_TRUE(m.SaisirFinPlage(c.fin));
    EXPECT_EQ(m.DebutPlage(), c.debutAffiche);
    EXPECT_EQ(m.FinPlage(), c.finAffichee);
    EXPECT_EQ(m.BlocsPlage(), c.lignes);
    EXPECT_TRUE(m.BlocsPlageVisibles());
    EXPECT_EQ(Textes(m.Resultat()), c.lignes);
    // A new start always resets the end.
    ASSERT_TRUE(m.SaisirDebutPlage(c.debutAffiche));
    EXPECT_EQ(m.FinPlage(), TypeAdresseIP::FromString(c.debutAffiche).Incre(bouclee).EnChaine());
  }
}

// Switching modes disables "Valider" until the mode has a result again;
// the result is the mode's own.
TEST(ModeleAjoutePlageIP, SwitchingModesDisablesValiderUntilAResultExists) {
  TModeleAjoutePlageIP m;
  EXPECT_EQ(m.Mode(), TModeleAjoutePlageIP::mpiBloc);
  struct Etape {
    const char* nom;
    // The actions capture the model by reference, so it has to be declared before the table and
    // outlive it.
    std::function<void()> action;
    bool valider;
    QStringList resultat;
  };
  const std::vector<Etape> etapes = {
      {"empty range", [&] { m.ChangerMode(TModeleAjoutePlageIP::mpiPlage); }, false, {}},
      {"empty block", [&] { m.ChangerMode(TModeleAjoutePlageIP::mpiBloc); }, false, {}},
      {"block typed", [&] { m.SaisirAdresseBloc(u"10.1.0.0/16"_qs); }, true, {u"10.1.0.0/16"_qs}},
      {"range without start", [&] { m.ChangerMode(TModeleAjoutePlageIP::mpiPlage); }, false, {}},
      {"range typed", [&] { m.SaisirDebutPlage(u"10.0.0.5"_qs); }, true, {u"10.0.0.5"_qs, u"10.0.0.6"_qs}},
      {"back to the block", [&] { m.ChangerMode(TModeleAjoutePlageIP::mpiBloc); }, true, {u"10.1.0.0/16"_qs}},
      {"back to the range",
       [&] { m.ChangerMode(TModeleAjoutePlageIP::mpiPlage); },
       true,
       {u"10.0.0.5"_qs, u"10.0.0.6"_qs}},
  };
  for (const Etape& e : etapes) {
    SCOPED_TRACE(e.nom);
    e.action();
    EXPECT_EQ(m.ValiderActif(), e.valider);
    EXPECT_EQ(Textes(m.Resultat()), e.resultat);
  }
}

// Initialiser fills both modes from a block: its first address and prefix,
// the range up to its last address; an empty address leaves it empty.
TEST(ModeleAjoutePlageIP, InitialiserFillsBothModes) {
  TModeleAjoutePlageIP m;
  m.Initialiser(TypeAdresseIP::FromString(u"192.168.1.77/24"));
  EXPECT_EQ(m.AdresseBloc(), u"192.168.1.0"_qs);
  EXPECT_EQ(TModeleAjoutePlageIP::LongueurElement(m.Masques()[m.IndexMasque()]), u"24"_qs);
  EXPECT_EQ(m.DebutPlage(), u"192.168.1.0"_qs);
  EXPECT_EQ(m.FinPlage(), u"192.168.1.255"_qs);
  EXPECT_TRUE(m.ValiderActif());
  EXPECT_EQ(Textes(m.Resultat()), QStringList{u"192.168.1.0/24"_qs});
  m.ChangerMode(TModeleAjoutePlageIP::mpiPlage);
  EXPECT_EQ(m.BlocsPlage(), QStringList{u"192.168.1.0/24"_qs});

  TModeleAjoutePlageIP seule;
  seule.Initialiser(TypeAdresseIP::FromString(u"10.0.0.9"));
  // The end equals the start here, whereas typing the same start would have set it to 10.0.0.10.
  EXPECT_EQ(seule.FinPlage(), u"10.0.0.9"_qs);
  EXPECT_EQ(seule.Indication(), u"L'adresse 10.0.0.9 sera autorisée à se connecter au serveur à distance."_qs);

  TModeleAjoutePlageIP vide;
  vide.Initialiser(TypeAdresseIP{});
  EXPECT_TRUE(vide.AdresseBloc().isEmpty());
  EXPECT_TRUE(vide.Masques().isEmpty());
  EXPECT_TRUE(vide.DebutPlage().isEmpty());
  EXPECT_FALSE(vide.ValiderActif());
}

}  // namespace
}  // namespace orvane
