/*
 * Pins the exact bytes that TBinaryFormatter writes and checks that they read back, over memory
 * buffers, temporary files and a sequential stream. Values take two routes: the typed primitives
 * of the formatter, or EcrireTypee and LireTypee, which pass a type description and options to
 * GetMethodesParametrees. The byte and failure tests are tables of lambdas run on fresh
 * formatters, with output compared as hex and errors checked by class and message. A formatter
 * reads and writes at its stream's own position, so a test rewinds between writing and reading.
 * Later tests cover test-and-rewind, deferred positions, stream copies and ownership.
 */
#include "serialisation/formatters/formateur_binaire.h"

#include "serialisation/formatters/tests/types_essai.h"
#include "serialisation/typeinfo/declarations_valeurs.h"
#include "testing/exceptions_essai.h"
#include "testing/formateur_binaire_essai.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryFile>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Whole arrays of these element types go through EcrireTypee in VerifierTableauLargeurFixe, which
// needs a description of the container type. Double is declared as a QList where the others are
// std::vector, so that check runs with both kinds of container.
OV_DECRIRE_TABLEAU_DYNAMIQUE("TShortIntDynArray", std::vector<int8_t>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TByteDynArray", std::vector<uint8_t>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TSmallIntDynArray", std::vector<int16_t>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TWordDynArray", std::vector<uint16_t>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TInt64DynArray", std::vector<int64_t>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TUInt64DynArray", std::vector<uint64_t>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TSingleDynArray", std::vector<float>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TDoubleDynArray", QList<double>)

namespace orvane::test {
namespace {

// Two failures share this text: a read cut short raises EReadError with it, and a value outside
// its type raises ERangeError with it. The class therefore matters as much as the message in the
// tests below.
const QString kLectureFormateurBinaire = u"Erreur de lecture du flux"_qs;
const QString kEcritureFormateurBinaire = u"Erreur d'écriture dans le flux"_qs;
// In the binary form the first three fields are little-endian and the last eight bytes keep the
// order of the text: C69B3581 becomes 81 35 9B C6, while A22A stays A2 2A.
constexpr TGUID kGuidIFormatterFormateurBinaire = TGUID::Parse("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}");

using Action = std::function<void(IBinaryFormatter*)>;

// One write and the bytes expected from it. Both strings are bare pointers, so a hex text built at
// run time must outlive the table that points to it.
struct CasOctets {
  const char* nom;
  Action ecrire;
  const char* hex;
};

// Every write of the formatter, value by value, byte by byte.
TEST(FormateurBinaire, OctetsDesPrimitives) {
  // An open but empty source must give a zero length and no data. The second source is left at
  // position 2, so the expected 03 00 00 00 0A 0B 0C shows that EcrireFlux copies from the start
  // of its source, not from where it stands.
  QBuffer vide;
  vide.open(QIODevice::ReadWrite);
  QBuffer troisOctets;
  troisOctets.setData(Octets("0A0B0C"));
  troisOctets.open(QIODevice::ReadOnly);
  troisOctets.seek(2);

  // Numbers are little-endian: 0x1234 gives 34 12. Texts, byte strings, arrays and streams begin
  // with a 4-byte length or count. For a text it counts encoded bytes, so é, one QChar, gives 02
  // 00 00 00 and then C3 A9, whereas EcrireCaractere writes the 16-bit unit itself, E9 00.
  // EcrireBrut adds no length. A date is a Double counting days from 1899-12-30, which makes 2.5
  // noon on 1900-01-01.
  const std::vector<CasOctets> cas = {
      {"Booleen faux", [](auto* f) { f->EcrireBooleen(false); }, "00"},
      {"Booleen vrai", [](auto* f) { f->EcrireBooleen(true); }, "01"},
      {"ShortInt -1", [](auto* f) { f->EcrireShortInt(-1); }, "FF"},
      {"Byte 200", [](auto* f) { f->EcrireByte(200); }, "C8"},
      {"SmallInt -2", [](auto* f) { f->EcrireSmallInt(-2); }, "FE FF"},
      {"Word 0x1234", [](auto* f) { f->EcrireWord(0x1234); }, "34 12"},
      {"Integer -2", [](auto* f) { f->EcrireInteger(-2); }, "FE FF FF FF"},
      {"Entier 1", [](auto* f) { f->EcrireEntier(1); }, "01 00 00 00"},
      {"Cardinal", [](auto* f) { f->EcrireCardinal(0xDEADBEEF); }, "EF BE AD DE"},
      {"EntierNonSigne", [](auto* f) { f->EcrireEntierNonSigne(0x80000000u); }, "00 00 00 80"},
      {"Int64 -2", [](auto* f) { f->EcrireInt64(-2); }, "FE FF FF FF FF FF FF FF"},
      {"UInt64", [](auto* f) { f->EcrireUInt64(0x0102030405060708ull); }, "08 07 06 05 04 03 02 01"},
      {"Single 1.5", [](auto* f) { f->EcrireSingle(1.5f); }, "00 00 C0 3F"},
      {"Double 1.0", [](auto* f) { f->EcrireDouble(1.0); }, "00 00 00 00 00 00 F0 3F"},
      {"Double -0.0", [](auto* f) { f->EcrireDouble(-0.0); }, "00 00 00 00 00 00 00 80"},
      {"DateHeure 1900-01-01 12:00", [](auto* f) { f->EcrireDateHeure(2.5); }, "00 00 00 00 00 00 04 40"},
      {"Caractere é", [](auto* f) { f->EcrireCaractere(QChar(0xE9)); }, "E9 00"},
      {"Caractere €", [](auto* f) { f->EcrireCaractere(QChar(0x20AC)); }, "AC 20"},
      {"Chaine vide", [](auto* f) { f->EcrireChaine(QString()); }, "00 00 00 00"},
      {"Chaine é", [](auto* f) { f->EcrireChaine(u"é"_qs); }, "02 00 00 00 C3 A9"},
      {"Chaine hors du plan de base", [](auto* f) { f->EcrireChaine(u"😀"_qs); }, "04 00 00 00 F0 9F 98 80"},
      {"GUID", [](auto* f) { f->EcrireGUID(kGuidIFormatterFormateurBinaire); },
       "81 35 9B C6 CD A8 B4 40 A2 2A 2E 1B 4D FB 30 B3"},
      {"Octets vides", [](auto* f) { f->EcrireOctets({}); }, "00 00 00 00"},
      {"Octets", [](auto* f) { f->EcrireOctets(Octets("010203")); }, "03 00 00 00 01 02 03"},
      {"TableauEntiers",
       [](auto* f) {
         f->EcrireTableauEntiers({-1, 2});
       },
       "02 00 00 00 FF FF FF FF 02 00 00 00"},
      {"TableauEntiers vide", [](auto* f) { f->EcrireTableauEntiers({}); }, "00 00 00 00"},
      {"TableauCardinaux", [](auto* f) { f->EcrireTableauCardinaux({0xFFFFFFFFu}); }, "01 00 00 00 FF FF FF FF"},
      {"Brut", [](auto* f) { f->EcrireBrut("\xAB\xCD", 2); }, "AB CD"},
      {"Elements",
       [](auto* f) {
         // Opening and closing an element writes nothing, so the binary form carries no element
         // names and a reader has to ask for the values in the order they were written.
         f->OuvrirElementEcriture(u"Objet"_qs);
         f->FermerElementEcriture();
       },
       ""},
      {"Objet nil", [](auto* f) { f->EcrireObjet(nullptr, TFormatEssai::Classe()); }, "03 00 00 00 4E 49 4C"},
      {"Instance nil", [](auto* f) { f->EcrireInstance(nullptr, TFormatEssai::Classe()); }, "03 00 00 00 4E 49 4C"},
      {"Classe nil", [](auto* f) { f->EcrireClasse(nullptr); }, "03 00 00 00 4E 49 4C"},
      {"Flux vide", [&](auto* f) { f->EcrireFlux(&vide); }, "00 00 00 00"},
      {"Flux depuis son debut", [&](auto* f) { f->EcrireFlux(&troisOctets); }, "03 00 00 00 0A 0B 0C"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new formatter for each case keeps the bytes of one write out of the next comparison.
    Binaire b;
    c.ecrire(b.f.get());
    EXPECT_EQ(Hex(b.Ecrits()), QString::fromUtf8(c.hex));
  }
  // EcrireFlux does not put the old position back: the source stood at 2, was read from 0 and ends
  // at 3.
  EXPECT_TRUE(troisOctets.atEnd());
}

// Values given by their type description, as the system writes them (no option).
TEST(FormateurBinaire, OctetsParDescriptionDeType) {
  const std::vector<int32_t> troisEntiers{1, -1, 256};
  // Nesting repeats the same layout: outer count 2, then count 1 and the 7, then count 0 for the
  // empty inner array, 16 bytes in all.
  const std::vector<std::vector<int32_t>> imbrique{{7}, {}};
  const QList<QString> textes{u"a"_qs, u""_qs};
  // Storage starts at the byte boundary below the lowest member, so bit 0 of the first byte stands
  // for 8. Member 10 is bit 2 of that byte (0x04), and member 20 is bit 4 of the second byte
  // (0x10), since 8 + 8 + 4 = 20.
  const uint8_t plage[2] = {0x04, 0x10};  // members 10 and 20
  std::string octetsEnsembleByte = "01";  // 32 bytes: member 0, then member 255
  for (int i = 0; i < 30; ++i) octetsEnsembleByte += " 00";
  // The last of the 32 bytes holds members 248 to 255, so 255 is its top bit, 0x80. The string has
  // to be complete before its c_str() goes into the table, because a later append could move its
  // characters.
  octetsEnsembleByte += " 80";

  // By type, a Boolean or another enumeration takes 4 bytes, where EcrireBooleen takes one. A set
  // is its bare bytes with no count, and an array is a count followed by its elements. With
  // OptionParNom an enumeration becomes the text of its name, and a set becomes a count followed
  // by the names of its members.
  const std::vector<CasOctets> cas = {
      {"Boolean, une enumeration", [](auto* f) { EcrireTypee(f->GetMethodesParametrees(), true); }, "01 00 00 00"},
      {"Enumeration", [](auto* f) { EcrireTypee(f->GetMethodesParametrees(), TCouleur::Bleu); }, "02 00 00 00"},
      {"Enumeration sur 4 octets", [](auto* f) { EcrireTypee(f->GetMethodesParametrees(), TSix::S5); }, "05 00 00 00"},
      {"Ensemble premier et dernier de 10",
       [](auto* f) {
         // V0 is bit 0 of the first byte and V9 is bit 1 of the second (8 + 1), hence 01 02.
         EcrireTypee(f->GetMethodesParametrees(), Ensemble<TDix>{TDix::V0, TDix::V9});
       },
       "01 02"},
      {"Ensemble vide", [](auto* f) { EcrireTypee(f->GetMethodesParametrees(), Ensemble<TCouleur>{}); }, "00"},
      {"Ensemble de Byte",
       [](auto* f) {
         EcrireTypee(f->GetMethodesParametrees(), Ensemble<uint8_t>{0, 255});
       },
       octetsEnsembleByte.c_str()},
      {"Ensemble d'un intervalle 10 .. 20",
       [&](auto* f) { f->GetMethodesParametrees()->Write(plage, 0, &InfosEnsemblePlage); }, "04 10"},
      {"Tableau de 3 Integer", [&](auto* f) { EcrireTypee(f->GetMethodesParametrees(), troisEntiers); },
       "03 00 00 00 01 00 00 00 FF FF FF FF 00 01 00 00"},
      {"Tableau de tableaux", [&](auto* f) { EcrireTypee(f->GetMethodesParametrees(), imbrique); },
       "02 00 00 00 01 00 00 00 07 00 00 00 00 00 00 00"},
      {"Tableau de chaines", [&](auto* f) { EcrireTypee(f->GetMethodesParametrees(), textes); },
       "02 00 00 00 01 00 00 00 61 00 00 00 00"},
      {"ShortInt", [](auto* f) { EcrireTypee<int8_t>(f->GetMethodesParametrees(), -1); }, "FF"},
      {"Word", [](auto* f) { EcrireTypee<uint16_t>(f->GetMethodesParametrees(), 2); }, "02 00"},
      {"Cardinal", [](auto* f) { EcrireTypee<uint32_t>(f->GetMethodesParametrees(), 3); }, "03 00 00 00"},
      {"Int64 signe", [](auto* f) { EcrireTypee<int64_t>(f->GetMethodesParametrees(), -1); },
       "FF FF FF FF FF FF FF FF"},
      {"UInt64", [](auto* f) { EcrireTypee<uint64_t>(f->GetMethodesParametrees(), 1); }, "01 00 00 00 00 00 00 00"},
      {"Single", [](auto* f) { EcrireTypee(f->GetMethodesParametrees(), 1.5f); }, "00 00 C0 3F"},
      {"DateHeure comme Double",
       [](auto* f) {
         // Write takes the address of the value, so the date needs a variable. The description
         // passed with it decides how the bytes at that address are understood.
         const double d = 1.0;
         f->GetMethodesParametrees()->Write(&d, 0, &InfosTypeDateHeure);
       },
       "00 00 00 00 00 00 F0 3F"},
      {"Chaine", [](auto* f) { EcrireTypee(f->GetMethodesParametrees(), u"é"_qs); }, "02 00 00 00 C3 A9"},
      // By name on request: the base's forms.
      {"Enumeration par nom", [](auto* f) { EcrireTypee(f->GetMethodesParametrees(), TCouleur::Vert, OptionParNom); },
       "04 00 00 00 56 65 72 74"},
      {"Ensemble par nom",
       [](auto* f) {
         // Names come out in the order of the enumeration, not in the order given here: Rouge,
         // then Bleu.
         EcrireTypee(f->GetMethodesParametrees(), Ensemble<TCouleur>{TCouleur::Bleu, TCouleur::Rouge}, OptionParNom);
       },
       "02 00 00 00 05 00 00 00 52 6F 75 67 65 04 00 00 00 42 6C 65 75"},
      {"Ensemble d'un intervalle par nom",
       [&](auto* f) { f->GetMethodesParametrees()->Write(plage, OptionParNom, &InfosEnsemblePlage); },
       "02 00 00 00 02 00 00 00 31 30 02 00 00 00 32 30"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Binaire b;
    c.ecrire(b.f.get());
    EXPECT_EQ(Hex(b.Ecrits()), QString::fromUtf8(c.hex));
  }
}

TEST(FormateurBinaire, EncodageDeLaChaine) {
  QBuffer tampon;
  tampon.open(QIODevice::ReadWrite);
  // The buffer is on the stack and declared before the formatter, so it outlives it; the formatter
  // must not own it.
  IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(QStringConverter::Latin1, &tampon, false);
  EXPECT_EQ(f->GetEncodage(), QStringConverter::Latin1);
  // In Latin-1 é is the single byte E9, so the length is 1 where UTF-8 would give 2.
  f->EcrireChaine(u"é"_qs);
  EXPECT_EQ(Hex(tampon.data()), u"01 00 00 00 E9"_qs);
  // The write left the shared position at 5, the end of the data. Without this seek TesterChaine
  // would find nothing to read and return false.
  tampon.seek(0);
  EXPECT_TRUE(f->TesterChaine(u"é"_qs));
}

// --- Round trips ---

// A random sequence of values of every kind is read back as written.
TEST(FormateurBinaire, AllerRetourAleatoire) {
  // Fixed seeds make a failure repeatable, and the trace names the seed. The sequence can still
  // differ between standard libraries, as the results of uniform_int_distribution are not fixed by
  // the standard.
  for (const uint32_t graine : {1u, 2u, 3u, 42u, 2024u}) {
    SCOPED_TRACE(graine);
    std::mt19937 alea(graine);
    auto entier = [&](int64_t bas, int64_t haut) { return std::uniform_int_distribution<int64_t>(bas, haut)(alea); };
    // The generator yields 32 bits a call, so a 64-bit pattern takes two draws.
    auto bits64 = [&] { return (uint64_t{alea()} << 32) | alea(); };
    // Builds up to 12 characters, or 24 UTF-16 units when all of them are pairs. The single-unit
    // ranges leave out D800 to DFFF, and the default case adds a high and a low surrogate
    // together: a lone surrogate has no UTF-8 form and would not read back as written.
    auto texte = [&] {
      QString s;
      const auto n = entier(0, 12);
      for (int64_t i = 0; i < n; ++i) {
        switch (entier(0, 3)) {
          case 0: s += QChar(static_cast<char16_t>(entier(0x20, 0x7E))); break;
          case 1: s += QChar(static_cast<char16_t>(entier(0xA0, 0xD7FF))); break;
          case 2: s += QChar(static_cast<char16_t>(entier(0xE000, 0xFFFD))); break;
          default:
            s += QChar(static_cast<char16_t>(entier(0xD800, 0xDBFF)));
            s += QChar(static_cast<char16_t>(entier(0xDC00, 0xDFFF)));
        }
      }
      return s;
    };

    // The same loop turn adds one action to each list, so the nth check reads what the nth write
    // wrote. The actions run after the loop, when the values drawn in it are gone, which is why
    // they capture by copy.
    std::vector<Action> ecritures;
    std::vector<Action> verifications;
    for (int i = 0; i < 300; ++i) {
      // Kinds 0 to 18 have a case of their own; 19 falls to the default, the raw bytes.
      switch (entier(0, 19)) {
        case 0: {
          const bool v = entier(0, 1);
          ecritures.push_back([=](auto* f) { f->EcrireBooleen(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireBooleen(), v); });
          break;
        }
        case 1: {
          const auto v = static_cast<int8_t>(alea());
          ecritures.push_back([=](auto* f) { f->EcrireShortInt(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireShortInt(), v); });
          break;
        }
        case 2: {
          const auto v = static_cast<uint8_t>(alea());
          ecritures.push_back([=](auto* f) { f->EcrireByte(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireByte(), v); });
          break;
        }
        case 3: {
          const auto v = static_cast<int16_t>(alea());
          ecritures.push_back([=](auto* f) { f->EcrireSmallInt(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireSmallInt(), v); });
          break;
        }
        case 4: {
          const auto v = static_cast<uint16_t>(alea());
          ecritures.push_back([=](auto* f) { f->EcrireWord(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireWord(), v); });
          break;
        }
        case 5: {
          const auto v = static_cast<int32_t>(alea());
          // Written with EcrireInteger and read with LireEntier, as the next case pairs
          // EcrireEntierNonSigne with LireCardinal. The two names for each 32-bit form must stay
          // interchangeable.
          ecritures.push_back([=](auto* f) { f->EcrireInteger(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireEntier(), v); });
          break;
        }
        case 6: {
          const auto v = static_cast<uint32_t>(alea());
          ecritures.push_back([=](auto* f) { f->EcrireEntierNonSigne(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireCardinal(), v); });
          break;
        }
        case 7: {
          const auto v = static_cast<int64_t>(bits64());
          ecritures.push_back([=](auto* f) { f->EcrireInt64(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireInt64(), v); });
          break;
        }
        case 8: {
          const uint64_t v = bits64();
          ecritures.push_back([=](auto* f) { f->EcrireUInt64(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireUInt64(), v); });
          break;
        }
        case 9: {
          // Any bit pattern, NaNs and infinities included, comes back bit for bit.
          const auto bits = static_cast<uint32_t>(alea());
          float v;
          std::memcpy(&v, &bits, 4);
          ecritures.push_back([=](auto* f) { f->EcrireSingle(v); });
          verifications.push_back([=](auto* f) {
            const float lu = f->LireSingle();
            // The bits are compared, not the values: a NaN is unequal to itself, so EXPECT_EQ on
            // the floats would fail even after a perfect round trip.
            EXPECT_EQ(std::memcmp(&lu, &bits, 4), 0);
          });
          break;
        }
        case 10: {
          const uint64_t bits = bits64();
          double v;
          std::memcpy(&v, &bits, 8);
          // Drawn once and captured by both actions, so that a value written as a date is also
          // read as one.
          const bool dateHeure = entier(0, 1);
          ecritures.push_back([=](auto* f) { dateHeure ? f->EcrireDateHeure(v) : f->EcrireDouble(v); });
          verifications.push_back([=](auto* f) {
            const double lu = dateHeure ? f->LireDateHeure() : f->LireDouble();
            EXPECT_EQ(std::memcmp(&lu, &bits, 8), 0);
          });
          break;
        }
        case 11: {
          // Any 16-bit value will do here, surrogates included, because a single character is
          // written as its code unit and does not pass through UTF-8.
          const QChar v(static_cast<char16_t>(alea()));
          ecritures.push_back([=](auto* f) { f->EcrireCaractere(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireCaractere(), v); });
          break;
        }
        case 12: {
          const QString v = texte();
          ecritures.push_back([=](auto* f) { f->EcrireChaine(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireChaine(), v); });
          break;
        }
        case 13: {
          TGUID v;
          v.D1 = alea();
          v.D2 = static_cast<uint16_t>(alea());
          v.D3 = static_cast<uint16_t>(alea());
          for (auto& o : v.D4) o = static_cast<uint8_t>(alea());
          ecritures.push_back([=](auto* f) { f->EcrireGUID(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireGUID(), v); });
          break;
        }
        case 14: {
          QByteArray v(entier(0, 40), Qt::Uninitialized);
          for (auto& o : v) o = static_cast<char>(alea());
          ecritures.push_back([=](auto* f) { f->EcrireOctets(v); });
          verifications.push_back([=](auto* f) { EXPECT_EQ(f->LireOctets(), v); });
          break;
        }
        case 15: {
          QList<int32_t> v(entier(0, 10));
          for (auto& x : v) x = static_cast<int32_t>(alea());
          QList<uint32_t> w(entier(0, 10));
          for (auto& x : w) x = alea();
          ecritures.push_back([=](auto* f) {
            f->EcrireTableauEntiers(v);
            f->EcrireTableauCardinaux(w);
          });
          verifications.push_back([=](auto* f) {
            EXPECT_EQ(f->LireTableauEntiers(), v);
            EXPECT_EQ(f->LireTableauCardinaux(), w);
          });
          break;
        }
        case 16: {
          const auto couleur = static_cast<TCouleur>(entier(0, 2));
          Ensemble<TDix> dix;
          for (int b = 0; b < 10; ++b)
            if (entier(0, 1)) dix.Inclure(static_cast<TDix>(b));
          // The reader must be given the options the writer used. By name and by ordinal are
          // different layouts, and nothing in the bytes tells which one was taken.
          const uint8_t options = entier(0, 1) ? OptionParNom : 0;
          ecritures.push_back([=](auto* f) {
            EcrireTypee(f->GetMethodesParametrees(), couleur, options);
            EcrireTypee(f->GetMethodesParametrees(), dix, options);
          });
          verifications.push_back([=](auto* f) {
            EXPECT_EQ(LireTypee<TCouleur>(f->GetMethodesParametrees(), options), couleur);
            EXPECT_EQ(LireTypee<Ensemble<TDix>>(f->GetMethodesParametrees(), options), dix);
          });
          break;
        }
        case 17: {
          std::vector<std::vector<int32_t>> v(entier(0, 4));
          for (auto& l : v) {
            l.resize(entier(0, 5));
            for (auto& x : l) x = static_cast<int32_t>(alea());
          }
          QList<QString> t(entier(0, 4));
          for (auto& s : t) s = texte();
          ecritures.push_back([=](auto* f) {
            EcrireTypee(f->GetMethodesParametrees(), v);
            EcrireTypee(f->GetMethodesParametrees(), t);
          });
          verifications.push_back([=](auto* f) {
            EXPECT_EQ(LireTypee<std::vector<std::vector<int32_t>>>(f->GetMethodesParametrees()), v);
            EXPECT_EQ(LireTypee<QList<QString>>(f->GetMethodesParametrees()), t);
          });
          break;
        }
        case 18: {
          const auto v = static_cast<int64_t>(bits64());
          const uint64_t w = bits64();
          ecritures.push_back([=](auto* f) {
            EcrireTypee(f->GetMethodesParametrees(), v);
            EcrireTypee(f->GetMethodesParametrees(), w);
          });
          verifications.push_back([=](auto* f) {
            EXPECT_EQ(LireTypee<int64_t>(f->GetMethodesParametrees()), v);
            EXPECT_EQ(LireTypee<uint64_t>(f->GetMethodesParametrees()), w);
          });
          break;
        }
        default: {
          // Raw bytes carry no length, so the check relies on the captured size to ask for the
          // same number. With a size of 0, nothing is written or read.
          QByteArray v(entier(0, 9), 'z');
          ecritures.push_back([=](auto* f) { f->EcrireBrut(v.constData(), v.size()); });
          verifications.push_back([=](auto* f) {
            QByteArray lu(v.size(), '\0');
            f->LireBrut(lu.data(), lu.size());
            EXPECT_EQ(lu, v);
          });
        }
      }
    }

    Binaire b;
    // All the writes run first, then all the checks, on one stream. A value that takes more or
    // fewer bytes on reading than on writing shifts everything after it, so the first failed check
    // is the one to look at.
    for (const auto& e : ecritures) e(b.f.get());
    b.Relire();
    for (const auto& v : verifications) v(b.f.get());
    // Catches a last value that was read short, which no later check would notice.
    EXPECT_TRUE(b.tampon.atEnd());
  }
}

// --- Failures ---

struct CasLecture {
  // Some input and a read that must fail on it. The expected class and message are in the loop
  // that runs the table, so each table holds a single kind of failure.
  const char* nom;
  const char* donnees;
  Action lire;
};

// Every read that runs past the end fails with the stream's read error.
TEST(FormateurBinaire, LireAuDelaDeLaFin) {
  // The unary plus turns the lambda into a plain function pointer, which the cases below capture
  // by copy.
  auto* m = +[](IBinaryFormatter* f) { return f->GetMethodesParametrees(); };
  // The inputs stop at different places: before the first byte, one byte short (Int64 gets 7 of
  // 8), inside the length field (0200), or inside the data (the short text announces 2 bytes and
  // has one). Arrays and sets read by type must fail in the same way as the primitives.
  const std::vector<CasLecture> cas = {
      {"Booleen", "", [](auto* f) { f->LireBooleen(); }},
      {"ShortInt", "", [](auto* f) { f->LireShortInt(); }},
      {"Byte", "", [](auto* f) { f->LireByte(); }},
      {"SmallInt", "01", [](auto* f) { f->LireSmallInt(); }},
      {"Word", "01", [](auto* f) { f->LireWord(); }},
      {"Integer", "010203", [](auto* f) { f->LireInteger(); }},
      {"Cardinal", "010203", [](auto* f) { f->LireCardinal(); }},
      {"Int64", "01020304050607", [](auto* f) { f->LireInt64(); }},
      {"UInt64", "01", [](auto* f) { f->LireUInt64(); }},
      {"Single", "000000", [](auto* f) { f->LireSingle(); }},
      {"Double", "00000000000000", [](auto* f) { f->LireDouble(); }},
      {"DateHeure", "", [](auto* f) { f->LireDateHeure(); }},
      {"Caractere", "41", [](auto* f) { f->LireCaractere(); }},
      {"Chaine sans longueur", "0200", [](auto* f) { f->LireChaine(); }},
      {"Chaine courte", "02000000C3", [](auto* f) { f->LireChaine(); }},
      {"GUID", "8135", [](auto* f) { f->LireGUID(); }},
      {"Octets", "0A00000001", [](auto* f) { f->LireOctets(); }},
      {"Brut", "0102",
       [](auto* f) {
         char t[3];
         f->LireBrut(t, 3);
       }},
      {"TableauEntiers", "02000000FFFFFFFF", [](auto* f) { f->LireTableauEntiers(); }},
      {"TableauCardinaux", "01000000FFFF", [](auto* f) { f->LireTableauCardinaux(); }},
      {"Objet", "", [](auto* f) { f->LireObjet(TFormatEssai::Classe()); }},
      {"Classe", "03000000", [](auto* f) { f->LireClasse(); }},
      {"Flux", "05000000AABB",
       [](auto* f) {
         // The stream announces 5 bytes and holds 2.
         QBuffer d;
         d.open(QIODevice::WriteOnly);
         f->LireFlux(&d);
       }},
      {"Enumeration par type", "010000", [m](auto* f) { LireTypee<TCouleur>(m(f)); }},
      {"Ensemble par type", "01", [m](auto* f) { LireTypee<Ensemble<TDix>>(m(f)); }},
      {"Tableau par type", "0200000001000000", [m](auto* f) { LireTypee<std::vector<int32_t>>(m(f)); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Binaire b(Octets(c.donnees));
    AttendreErreur<EReadError>([&] { c.lire(b.f.get()); }, kLectureFormateurBinaire);
  }
}

// A length or count is checked against what is left before anything is sized to it.
TEST(FormateurBinaire, LongueursLuesVerifieesAvantAllocation) {
  auto* m = +[](IBinaryFormatter* f) { return f->GetMethodesParametrees(); };
  // Lengths are little-endian, so FFFFFF7F is 2,147,483,647. The count 00000040 is 0x40000000, and
  // times 4 bytes it makes 2^32, which wraps to 0 in 32 bits: the size has to be computed in 64
  // bits for the comparison to hold. The cases that are one too many test the exact limit, such as
  // two integers announced over 7 bytes of data.
  const std::vector<CasLecture> tropLongs = {
      {"Chaine de 2 Go", "FFFFFF7F", [](auto* f) { f->LireChaine(); }},
      {"Octets de 2 Go", "FFFFFF7F00", [](auto* f) { f->LireOctets(); }},
      {"Octets d'un de trop", "03000000AABB", [](auto* f) { f->LireOctets(); }},
      {"TableauEntiers", "FFFFFF7F", [](auto* f) { f->LireTableauEntiers(); }},
      {"TableauEntiers d'un de trop", "0200000001000000020000", [](auto* f) { f->LireTableauEntiers(); }},
      {"TableauCardinaux", "00000040", [](auto* f) { f->LireTableauCardinaux(); }},
      {"Tableau de chaines", "FFFFFF7F", [m](auto* f) { LireTypee<QList<QString>>(m(f)); }},
      // Two strings take at least 8 bytes.
      {"Tableau de chaines d'un de trop", "0200000000000000", [m](auto* f) { LireTypee<QList<QString>>(m(f)); }},
      {"Tableau de tableaux", "00000010", [m](auto* f) { LireTypee<std::vector<std::vector<int32_t>>>(m(f)); }},
      {"Flux de 4 Go", "FFFFFFFF",
       [](auto* f) {
         QBuffer d;
         d.open(QIODevice::WriteOnly);
         f->LireFlux(&d);
         EXPECT_EQ(d.size(), 0);
       }},
  };
  for (const auto& c : tropLongs) {
    SCOPED_TRACE(c.nom);
    Binaire b(Octets(c.donnees));
    AttendreErreur<EReadError>([&] { c.lire(b.f.get()); }, kLectureFormateurBinaire);
  }

  // Lengths and counts are signed: FFFFFFFF is -1, 00000080 the lowest 32-bit integer and FEFFFFFF
  // is -2. They raise ERangeError with a message of their own. A stream's size is unsigned, so the
  // same FFFFFFFF is too long there and stands in the table above.
  const std::vector<CasLecture> negatifs = {
      {"Chaine", "FFFFFFFF", [](auto* f) { f->LireChaine(); }},
      {"Octets", "00000080", [](auto* f) { f->LireOctets(); }},
      {"TableauEntiers", "FEFFFFFF", [](auto* f) { f->LireTableauEntiers(); }},
      {"Tableau par type", "FFFFFFFF", [m](auto* f) { LireTypee<std::vector<int32_t>>(m(f)); }},
  };
  for (const auto& c : negatifs) {
    SCOPED_TRACE(c.nom);
    Binaire b(Octets(c.donnees));
    AttendreErreur<ERangeError>([&] { c.lire(b.f.get()); }, u"Erreur de vérification d'étendue"_qs);
  }
}

// The count of an array is bounded by the form its elements take with the
// options given: a set of Byte by name can be 4 bytes, not 32.
TEST(FormateurBinaire, TableauDEnsemblesParNom) {
  // By name the empty set is its count alone, 4 bytes, and {7} is a count, a length and the digit,
  // 9 bytes. With the array's own count that makes 17. A check that assumed 32 bytes a set would
  // refuse this valid input.
  const std::vector<Ensemble<uint8_t>> ensembles{{}, {7}};
  Binaire b;
  EcrireTypee(b.f->GetMethodesParametrees(), ensembles, OptionParNom);
  EXPECT_EQ(Hex(b.Ecrits()), u"02 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 37"_qs);
  b.Relire();
  EXPECT_EQ(LireTypee<std::vector<Ensemble<uint8_t>>>(b.f->GetMethodesParametrees(), OptionParNom), ensembles);
  // Without the option, two sets take 64 bytes: 17 are too few.
  b.Relire();
  AttendreErreur<EReadError>([&] { LireTypee<std::vector<Ensemble<uint8_t>>>(b.f->GetMethodesParametrees()); },
                             kLectureFormateurBinaire);
}

// A stream without a known end: a pipe or a socket, here over a byte array.
class FluxSequentiel : public QIODevice {
 public:
  explicit FluxSequentiel(const QByteArray& donnees) : donnees_(donnees) { open(QIODevice::ReadOnly); }
  // Being sequential, the device has no usable size and cannot seek, so a formatter cannot compare
  // a length with what is left.
  bool isSequential() const override { return true; }
  // The base class may already hold bytes it has read ahead, so its count must be added.
  // QIODevice::atEnd relies on this sum, and the tests call it.
  qint64 bytesAvailable() const override { return donnees_.size() - lus_ + QIODevice::bytesAvailable(); }

 protected:
  qint64 readData(char* data, qint64 max) override {
    // Never copies past the data: once everything has been handed out, n is 0 and the caller sees
    // a short read.
    const qint64 n = std::min<qint64>(max, donnees_.size() - lus_);
    std::memcpy(data, donnees_.constData() + lus_, static_cast<size_t>(n));
    lus_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray donnees_;
  qint64 lus_ = 0;
};

// A formatter over a memory stream (read and written in place) or over a
// file (read and written through the device).
struct FluxEssai {
  // The same test body can run over both kinds of stream by changing one flag. The data is in
  // place and the position at 0 before the formatter is created.
  FluxEssai(bool memoire, const QByteArray& donnees = {}) {
    if (memoire) {
      // QBuffer::setData does nothing on an open buffer, so the data has to go in before open.
      tampon.setData(donnees);
      tampon.open(QIODevice::ReadWrite);
      flux = &tampon;
    } else {
      // ASSERT_TRUE returns from the function it is in, which a constructor does not allow, hence
      // EXPECT_TRUE.
      EXPECT_TRUE(fichier.open());
      fichier.write(donnees);
      // Writing the data left the file at its end; reading has to start at its first byte.
      fichier.seek(0);
      flux = &fichier;
    }
    f = Creer<TBinaryFormatter>(flux);
  }
  // Leaves the stream at its end, so a test that wants to go on reading must seek first. Calling
  // it twice gives the same bytes, because it starts from 0 each time.
  QByteArray Tout() {
    flux->seek(0);
    return flux->readAll();
  }

  // Members are destroyed in reverse order, so the formatter goes before the two streams that flux
  // may point to. Keep it declared last.
  QBuffer tampon;
  QTemporaryFile fichier;
  QIODevice* flux = nullptr;
  IPtr<IBinaryFormatter> f;
};

// Distinct values of T, its lowest and highest among them.
template <class T>
std::vector<T> ValeursTableau(size_t n) {
  std::vector<T> v(n);
  for (size_t i = 0; i < n; ++i) {
    // Floating-point values step by -1.25 from 0.5 (0.5, -0.75, -2.0), all exact in a float at
    // these lengths. Integers are cut down from a 64-bit product with an odd factor, so a type of
    // k bits runs through all its values before repeating: 8-bit types start again after 256
    // elements.
    if constexpr (std::is_floating_point_v<T>)
      v[i] = static_cast<T>(i) * static_cast<T>(-1.25) + static_cast<T>(0.5);
    else
      v[i] = static_cast<T>(static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull);
  }
  // lowest() and not min(), which for floating-point types is the smallest positive normal value.
  // A single element gets the lowest value; the highest needs a second one.
  if (n > 0) v.front() = std::numeric_limits<T>::lowest();
  if (n > 1) v.back() = std::numeric_limits<T>::max();
  return v;
}

// An array of T written by type is its count and its elements as the typed
// primitive writes them; it reads back by type and element by element
// alike, over both kinds of stream, at lengths 0, 1 and many.
template <class Tableau, class T = typename Tableau::value_type>
void VerifierTableauLargeurFixe(void (IFormatter::*ecrire)(T), T (IFormatter::*lire)()) {
  // Writes the array by type on one stream and element by element on another, compares the bytes,
  // then reads the first result back in both ways. This ties any block path for whole arrays to
  // the primitives, so that the two cannot drift apart.
  for (const size_t n : {size_t{0}, size_t{1}, size_t{1000}}) {
    for (const bool memoire : {true, false}) {
      SCOPED_TRACE(::testing::Message() << InfosTypeDe<Tableau>()->nom << ", " << n << " elements, "
                                        << (memoire ? "memory" : "file"));
      const std::vector<T> v = ValeursTableau<T>(n);
      const Tableau valeurs(v.begin(), v.end());

      FluxEssai parBloc(memoire);
      EcrireTypee(parBloc.f->GetMethodesParametrees(), valeurs);
      FluxEssai parElements(memoire);
      // The primitives write no count, so it is written by hand to match what the typed route puts
      // in front of its elements.
      parElements.f->EcrireEntier(static_cast<int32_t>(n));
      for (const T x : valeurs) (parElements.f.get()->*ecrire)(x);
      const QByteArray octets = parBloc.Tout();
      // For 1000 elements of int16_t this is 4 + 2000 = 2004 bytes. It is an ASSERT because
      // reading back a wrong size would bury the cause under further failures.
      ASSERT_EQ(octets.size(), 4 + static_cast<qsizetype>(n * sizeof(T)));
      EXPECT_EQ(octets, parElements.Tout());

      FluxEssai lecture(memoire, octets);
      EXPECT_EQ(LireTypee<Tableau>(lecture.f->GetMethodesParametrees()), valeurs);
      EXPECT_TRUE(lecture.flux->atEnd());
      // The typed read consumed the whole stream, so it is rewound before the same bytes are read
      // one element at a time.
      lecture.flux->seek(0);
      ASSERT_EQ(lecture.f->LireEntier(), static_cast<int32_t>(n));
      Tableau lus;
      for (size_t i = 0; i < n; ++i) lus.push_back((lecture.f.get()->*lire)());
      EXPECT_EQ(lus, valeurs);
      EXPECT_TRUE(lecture.flux->atEnd());
    }
  }
}

TEST(FormateurBinaire, TableauxDeLargeurFixeAllerRetour) {
  // T is deduced from the two member pointers, not taken from the container, so the pair given
  // must be the one for the container's element type.
  VerifierTableauLargeurFixe<std::vector<int8_t>>(&IFormatter::EcrireShortInt, &IFormatter::LireShortInt);
  VerifierTableauLargeurFixe<std::vector<uint8_t>>(&IFormatter::EcrireByte, &IFormatter::LireByte);
  VerifierTableauLargeurFixe<std::vector<int16_t>>(&IFormatter::EcrireSmallInt, &IFormatter::LireSmallInt);
  VerifierTableauLargeurFixe<std::vector<uint16_t>>(&IFormatter::EcrireWord, &IFormatter::LireWord);
  VerifierTableauLargeurFixe<std::vector<int32_t>>(&IFormatter::EcrireInteger, &IFormatter::LireInteger);
  VerifierTableauLargeurFixe<std::vector<uint32_t>>(&IFormatter::EcrireCardinal, &IFormatter::LireCardinal);
  VerifierTableauLargeurFixe<std::vector<int64_t>>(&IFormatter::EcrireInt64, &IFormatter::LireInt64);
  VerifierTableauLargeurFixe<std::vector<uint64_t>>(&IFormatter::EcrireUInt64, &IFormatter::LireUInt64);
  VerifierTableauLargeurFixe<std::vector<float>>(&IFormatter::EcrireSingle, &IFormatter::LireSingle);
  VerifierTableauLargeurFixe<QList<double>>(&IFormatter::EcrireDouble, &IFormatter::LireDouble);
}

// An array cut short on a stream without a known end: the elements read
// before the cut are kept, the one cut short and those after are cleared,
// as element-by-element reading leaves them.
TEST(FormateurBinaire, TableauCoupeSurFluxSequentiel) {
  FluxSequentiel flux(Octets("03000000 0102 0304 05"));
  IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&flux);
  // The destination starts with four 9s to show what the failed read does to it. The count 3 sets
  // its size, 0102 and 0304 give 0x0201 and 0x0403, and the third element, of which one byte came,
  // is 0 and not a leftover 9.
  std::vector<int16_t> lus{9, 9, 9, 9};
  AttendreErreur<EReadError>([&] { LireTypee(f->GetMethodesParametrees(), lus); }, kLectureFormateurBinaire);
  EXPECT_EQ(lus, (std::vector<int16_t>{0x0201, 0x0403, 0}));
  EXPECT_TRUE(flux.atEnd());
}

// The integer arrays of the interface: the same bytes as element by
// element, over both kinds of stream.
TEST(FormateurBinaire, TableauxEntiersEnBloc) {
  // The lowest integer and the all-ones cardinal would show a lost sign bit or a wrong byte order:
  // they give 00 00 00 80 and FF FF FF FF.
  const QList<int32_t> entiers{std::numeric_limits<int32_t>::min(), -1, 0, 7};
  const QList<uint32_t> cardinaux{0, 0xFFFFFFFFu};
  for (const bool memoire : {true, false}) {
    SCOPED_TRACE(memoire ? "memory" : "file");
    FluxEssai e(memoire);
    e.f->EcrireTableauEntiers(entiers);
    e.f->EcrireTableauCardinaux(cardinaux);
    // An empty array writes its count and nothing else. It comes last, so reading it back also
    // checks the end of the stream.
    e.f->EcrireTableauEntiers({});
    const QByteArray octets = e.Tout();
    EXPECT_EQ(Hex(octets),
              u"04 00 00 00 00 00 00 80 FF FF FF FF 00 00 00 00 07 00 00 00 "
              u"02 00 00 00 00 00 00 00 FF FF FF FF 00 00 00 00"_qs);
    FluxEssai l(memoire, octets);
    EXPECT_EQ(l.f->LireTableauEntiers(), entiers);
    EXPECT_EQ(l.f->LireTableauCardinaux(), cardinaux);
    EXPECT_TRUE(l.f->LireTableauEntiers().isEmpty());
  }
}

// A text is the length and the bytes of QString::toUtf8, a surrogate
// without its other half included, over both kinds of stream.
TEST(FormateurBinaire, ChainesCommeToUtf8) {
  std::mt19937 alea(7);
  for (int i = 0; i < 4000; ++i) {
    QString s;
    // The second half: longer texts, mostly ASCII, so that runs of eight
    // ASCII characters meet the others at every offset.
    const bool longs = i >= 2000;
    // Lengths run from 0 to 9 in the first half and from 0 to 39 in the second, so empty texts
    // occur as well.
    const auto n = alea() % (longs ? 40 : 10);
    for (uint32_t j = 0; j < n; ++j) {
      const uint32_t u = alea();
      // In the second half, seven draws in eight are ASCII at once and the eighth is decided by u
      // % 6. The case comes from the low bits of u and the character from its upper 16, so one
      // draw serves both. A surrogate may stand alone, or form a pair when a low one happens to
      // follow a high one.
      switch (longs && u % 8 != 0 ? 0 : u % 6) {
        case 0: s += QChar(static_cast<char16_t>(u >> 16 & 0x7F)); break;
        case 1: s += QChar(static_cast<char16_t>(0x80 + (u >> 16) % 0x780)); break;
        case 2: s += QChar(static_cast<char16_t>(0xD800 + (u >> 16) % 0x400)); break;
        case 3: s += QChar(static_cast<char16_t>(0xDC00 + (u >> 16) % 0x400)); break;
        case 4: s += QChar(static_cast<char16_t>(0xFFFE + (u >> 16) % 2)); break;
        default: s += QChar(static_cast<char16_t>(u >> 16)); break;
      }
    }
    QByteArray attendu(4, Qt::Uninitialized);
    const QByteArray utf8 = s.toUtf8();
    qToLittleEndian(static_cast<int32_t>(utf8.size()), attendu.data());
    attendu += utf8;
    for (const bool memoire : {true, false}) {
      FluxEssai e(memoire);
      e.f->EcrireChaine(s);
      // Comparing the hex forms makes a failure readable; i and the kind of stream tell which text
      // it was.
      ASSERT_EQ(Hex(e.Tout()), Hex(attendu)) << i << (memoire ? " memory" : " file");
    }
  }
}

// One character of each encoded length, or a surrogate alone or paired,
// among ASCII ones at every place of texts up to three blocks of sixteen:
// the bytes of QString::toUtf8 each time.
TEST(FormateurBinaire, UnCaractereNonAsciiAChaquePlaceCommeToUtf8) {
  // The limits of the encoded lengths: 7F is the last one-byte character, 80 and 7FF are the first
  // and last of two bytes, € takes three and the emoji four. D800 and DFFF are surrogates without
  // their other half.
  const QString autres[] = {u"\u0080"_qs,           u"é"_qs, u"\u07FF"_qs,           u"€"_qs, QString(QChar(0xD800)),
                            QString(QChar(0xDFFF)), u"😀"_qs, QString(1, QChar(0x7F))};
  // Places 0 to n in texts of 0 to 48 characters make 1225 positions, and eight inserted texts
  // bring it to 9800 strings. k may equal n, which puts the character at the very end.
  for (int n = 0; n <= 48; ++n) {
    for (int k = 0; k <= n; ++k) {
      for (const QString& autre : autres) {
        QString s(n, u'a');
        // The filler runs through the printable characters from 0x20 to 0x7E in steps of 7. As 7
        // and 95 share no factor, no character repeats within 48 places, so a byte copied to the
        // wrong place shows up.
        for (int i = 0; i < n; ++i) s[i] = QChar(static_cast<char16_t>(0x20 + (i * 7) % 0x5F));
        s.insert(k, autre);
        const QByteArray utf8 = s.toUtf8();
        FluxEssai e(true);
        e.f->EcrireChaine(s);
        // mid(4) skips the length, which the next line checks by itself.
        ASSERT_TRUE(e.Tout().mid(4) == utf8) << n << " " << k << " " << autre.toStdString();
        ASSERT_EQ(qFromLittleEndian<int32_t>(e.Tout().constData()), utf8.size());
      }
    }
  }
}

// A text goes into a memory stream at its exact length: a buffer with room
// for exactly its bytes takes it where it lies, whatever its characters.
TEST(FormateurBinaire, ChaineEnPlaceASaLongueur) {
  QString texte;
  // Repeats a, é, €, and a high surrogate, so texts of one, two and three bytes and lone
  // surrogates alternate. The last unit is a high surrogate, and the DE00 added after the loop
  // completes it into one pair.
  for (int i = 0; i < 4096; ++i) texte += QChar(static_cast<char16_t>(u"aé€\xD83D"[i % 4]));
  texte += QChar(0xDE00);
  // Covers one character, a long run of ASCII, the mixed text, and the mixed text cut after an a
  // and ended with an emoji. Length and content change while the expected behaviour does not.
  for (const QString& s : {QString(u"a"_qs), QString(70000, u'x'), texte, texte.left(4093) + u"😀"_qs}) {
    const QByteArray utf8 = s.toUtf8();
    QBuffer tampon;
    tampon.open(QIODevice::ReadWrite);
    // Room for the length field and the encoded bytes, no more. Reserving for a worst case of
    // three bytes a unit would outgrow it: the 70000 letters need 70004 bytes and would ask for
    // 210004, which moves the buffer.
    tampon.buffer().reserve(4 + utf8.size());
    // An unchanged address after the write means that the buffer was not reallocated. constData is
    // used because it does not detach the array.
    const char* avant = tampon.buffer().constData();
    IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&tampon);
    f->EcrireChaine(s);
    EXPECT_EQ(tampon.buffer().constData(), avant) << s.size();
    EXPECT_EQ(tampon.buffer().size(), 4 + utf8.size());
    EXPECT_TRUE(tampon.buffer().mid(4) == utf8) << s.size();
  }
}

// A memory stream is written and read in place as through the device: at
// its position, over what lies there, lengthened when short; text mode and
// streams not open for the operation keep the device's rules.
TEST(FormateurBinaire, FluxMemoireEnPlace) {
  QBuffer tampon;
  tampon.setData(Octets("AABBCCDDEEFF"));
  tampon.open(QIODevice::ReadWrite);
  IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&tampon);
  // Four bytes written at 4 into a buffer of six: two replace EE FF and two lengthen it to 8.
  // Those before the position stay as they are.
  tampon.seek(4);
  f->EcrireInteger(0x04030201);
  EXPECT_EQ(Hex(tampon.data()), u"AA BB CC DD 01 02 03 04"_qs);
  EXPECT_EQ(tampon.pos(), 8);
  // An odd position: BB CC at offset 1 reads as 0xCCBB, and the position moves by two.
  tampon.seek(1);
  EXPECT_EQ(f->LireWord(), 0xCCBB);
  EXPECT_EQ(tampon.pos(), 3);
  // Two bytes are left where four are needed. The read raises, and the position still goes to the
  // end, as it does when reading through the device.
  tampon.seek(6);
  AttendreErreur<EReadError>([&] { f->LireInteger(); }, kLectureFormateurBinaire);
  EXPECT_EQ(tampon.pos(), 8) << "what was read stays consumed";

  // A text over the bytes near the end: those beyond it stay.
  tampon.buffer() = Octets("00112233445566778899AABB");
  // The text takes 4 + 2 bytes, from 4 to 9, so AA and BB at 10 and 11 must survive.
  tampon.seek(4);
  f->EcrireChaine(u"ab"_qs);
  EXPECT_EQ(Hex(tampon.data()), u"00 11 22 33 02 00 00 00 61 62 AA BB"_qs);
  EXPECT_EQ(tampon.pos(), 10);
  // From the last byte on, the six bytes of the text replace BB and lengthen the buffer from 12 to
  // 17. AA, just before the position, stays.
  tampon.seek(11);
  f->EcrireChaine(u"é"_qs);
  EXPECT_EQ(Hex(tampon.data()), u"00 11 22 33 02 00 00 00 61 62 AA 02 00 00 00 C3 A9"_qs);
  tampon.seek(4);
  EXPECT_EQ(f->LireChaine(), u"ab"_qs);

  QBuffer lecture;
  lecture.setData(Octets("01000000"));
  lecture.open(QIODevice::ReadOnly);
  IPtr<IBinaryFormatter> g = Creer<TBinaryFormatter>(&lecture);
  // The buffer is open for reading only, so the write is refused. It must leave the position at 0
  // as well, or the read that follows could not return 1.
  AttendreErreur<EWriteError>([&] { g->EcrireInteger(1); }, kEcritureFormateurBinaire);
  EXPECT_EQ(g->LireInteger(), 1);

  QBuffer texte;
  texte.setData(QByteArray("\x02\x00\x00\x00a\r", 6));
  texte.open(QIODevice::ReadOnly | QIODevice::Text);
  IPtr<IBinaryFormatter> t = Creer<TBinaryFormatter>(&texte);
  AttendreErreur<EReadError>([&] { t->LireChaine(); }, kLectureFormateurBinaire);
}

TEST(FormateurBinaire, FluxSequentielBorneParUnPlafond) {
  FluxSequentiel flux(Octets("0300000061626311000000") + QByteArray(17, 'x'));
  IPtr<TBinaryFormatter> f = Creer<TBinaryFormatter>(&flux);
  // A sequential stream gives no size to compare a length with, so this cap takes its place. The
  // first text, of 3 bytes, passes. The second announces 17 (0x11) and is refused although its 17
  // bytes are there.
  f->SetLongueurMaxFluxSequentiel(16);
  EXPECT_EQ(f->LireChaine(), u"abc"_qs);
  AttendreErreur<EReadError>([&] { f->LireChaine(); }, kLectureFormateurBinaire);

  // Test-and-rewind works without seeking.
  FluxSequentiel autre(Octets("0300000061626307000000"));
  IPtr<IBinaryFormatter> g = Creer<TBinaryFormatter>(&autre);
  // The length and the letters have to be read to find the difference, and this device cannot take
  // them back. The formatter must keep them, since the two calls that follow see the same text
  // again, the second one with success.
  EXPECT_FALSE(g->TesterChaine(u"abd"_qs));
  EXPECT_FALSE(g->TesterEntier(4));
  EXPECT_TRUE(g->TesterChaine(u"abc"_qs));
  EXPECT_FALSE(g->TesterEntier(8));
  EXPECT_TRUE(g->TesterEntier(7));
  // The last test took the 7, so nothing is left: the result is false and no error is raised.
  EXPECT_FALSE(g->TesterEntier(7));
}

// Values outside their type's range, on reading and on writing.
TEST(FormateurBinaire, ValeursHorsDuType) {
  TInfosType const* six = InfosTypeDe<TSix>();
  {
    // The value 7 lies above the highest member, S5. The bytes are all there, so the class is
    // ERangeError, although the message is the one for reading.
    Binaire b(Octets("07000000"));
    AttendreErreur<ERangeError>([&] { LireTypee<TSix>(b.f->GetMethodesParametrees()); }, kLectureFormateurBinaire);
  }
  {
    // Tolerant: the lowest value, whatever the destination held.
    Binaire b(Octets("07000000FFFFFFFF"));
    // The input holds 7 and -1, one too high and one below the range. The variable is set to S3
    // before both reads, so each S0 must come from the read and not from an earlier value.
    TSix v = TSix::S3;
    b.f->GetMethodesParametrees()->Read(&v, OptionTolerante, six);
    EXPECT_EQ(v, TSix::S0);
    v = TSix::S3;
    b.f->GetMethodesParametrees()->Read(&v, OptionTolerante, six);
    EXPECT_EQ(v, TSix::S0);
  }
  {
    // A Boolean read as an enumeration: 2 is not a Boolean.
    Binaire b(Octets("02000000"));
    AttendreErreur<ERangeError>([&] { LireTypee<bool>(b.f->GetMethodesParametrees()); }, kLectureFormateurBinaire);
  }
  {
    // Set bits above the highest member: refused, or cleared when tolerant.
    Binaire b(Octets("0D0D"));
    // 0D has bits 0, 2 and 3 set, and TCouleur ends at bit 2. The refused read consumes the first
    // byte and the tolerant one takes the second, which keeps bits 0 and 2, Rouge and Bleu.
    AttendreErreur<ERangeError>([&] { LireTypee<Ensemble<TCouleur>>(b.f->GetMethodesParametrees()); },
                                kLectureFormateurBinaire);
    auto lu = LireTypee<Ensemble<TCouleur>>(b.f->GetMethodesParametrees(), OptionTolerante);
    EXPECT_EQ(lu, (Ensemble<TCouleur>{TCouleur::Rouge, TCouleur::Bleu}));
  }
  {
    // Bits 8, 9 and 21 .. 23 of the subrange 10 .. 20; the padding bytes are cleared.
    Binaire b(Octets("FFFF"));
    // Bit 0 of the first byte stands for 8, so 8 and 9 are its two lowest bits and clearing them
    // gives 0xFC. In the second byte 21 to 23 are the top three, which leaves 0x1F.
    uint8_t lu[2] = {0xAA, 0xAA};
    AttendreErreur<ERangeError>([&] { b.f->GetMethodesParametrees()->Read(lu, 0, &InfosEnsemblePlage); },
                                kLectureFormateurBinaire);
    // The refused read has consumed both bytes, so the same input is rewound for the tolerant one.
    b.Relire();
    b.f->GetMethodesParametrees()->Read(lu, OptionTolerante, &InfosEnsemblePlage);
    EXPECT_EQ(lu[0], 0xFC);
    EXPECT_EQ(lu[1], 0x1F);
  }
  {
    // A 3-byte set is stored in 4: the fourth byte is cleared.
    static constexpr TInfosType element = DecrireEntier<uint8_t>("TVingtTrois", 0, 23);
    // Both descriptions are static because the set holds the address of its element type, and a
    // constexpr object can keep only an address with static storage. taille is the size in memory,
    // 4, while members 0 to 23 take 3 bytes in the stream.
    static constexpr TInfosType ensemble{
        .genre = TypeGenre::Ensemble, .nom = "TEnsemble24", .taille = 4, .element = &element};
    // Three bytes of input for four of storage: a read that asked for the size in memory would run
    // past the end. The AA filling shows whether the fourth byte is really cleared.
    Binaire b(Octets("010203"));
    uint8_t lu[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    b.f->GetMethodesParametrees()->Read(lu, 0, &ensemble);
    EXPECT_EQ(Hex(QByteArray(reinterpret_cast<const char*>(lu), 4)), u"01 02 03 00"_qs);
  }
  {
    // An enumeration value outside its type cannot be written.
    Binaire b;
    // One above Bleu, which is 2. It is passed as a plain byte, since Write takes an address and a
    // description.
    const uint8_t couleur = 3;
    AttendreErreur<ERangeError>([&] { b.f->GetMethodesParametrees()->Write(&couleur, 0, InfosTypeDe<TCouleur>()); },
                                kEcritureFormateurBinaire);
    AttendreErreur<ERangeError>(
        [&] { b.f->GetMethodesParametrees()->Write(&couleur, OptionParNom, InfosTypeDe<TCouleur>()); },
        kEcritureFormateurBinaire);
    // Neither form may leave anything behind, so the value has to be checked before the first byte
    // goes out.
    EXPECT_TRUE(b.Ecrits().isEmpty());
  }
}

TEST(FormateurBinaire, TypesSansFormeBinaire) {
  const std::vector<TArticle> articles{{1, u"vis"_qs}};
  // The description used with this array, InfosTableauOpaque, has no type information for its
  // elements, so its content is never interpreted. The value 1 is there to show later that reading
  // left it alone.
  std::vector<int32_t> opaque{1};
  Binaire b;
  AttendreErreur<Exception>([&] { EcrireTypee(b.f->GetMethodesParametrees(), TArticle{}); },
                            u"TBinaryFormatter.Write () ne sait pas écrire une donnée de type tkRecord"_qs);
  AttendreErreur<Exception>([&] { EcrireTypee(b.f->GetMethodesParametrees(), QChar(u'a')); },
                            u"TBinaryFormatter.Write () ne sait pas écrire une donnée de type tkWChar"_qs);
  AttendreErreur<Exception>([&] { b.f->GetMethodesParametrees()->Write(&opaque, 0, &InfosTableauOpaque); },
                            u"Les éléments d'un tableau de type TTableauOpaque n'ont pas d'informations de type à "
                            u"l'exécution"_qs);
  // Has to stand before the array of records below, which does write its count before it fails.
  // The three failures above are found before any output.
  EXPECT_TRUE(b.Ecrits().isEmpty());
  // An array of records writes its count, then fails on its first element.
  AttendreErreur<Exception>([&] { EcrireTypee(b.f->GetMethodesParametrees(), articles); },
                            u"TBinaryFormatter.Write () ne sait pas écrire une donnée de type tkRecord"_qs);

  // The four bytes could pass for a count of 1, so the failures below come from the type and not
  // from a lack of data.
  Binaire l(Octets("01000000"));
  TArticle article;
  AttendreErreur<Exception>([&] { LireTypee(l.f->GetMethodesParametrees(), article); },
                            u"TBinaryFormatter.Read () ne sait pas lire une donnée de type tkRecord"_qs);
  AttendreErreur<Exception>([&] { l.f->GetMethodesParametrees()->Read(&opaque, 0, &InfosTableauOpaque); },
                            u"Les éléments d'un tableau de type TTableauOpaque n'ont pas d'informations de type à "
                            u"l'exécution"_qs);
  // The failure comes before the destination is resized or cleared.
  EXPECT_EQ(opaque, std::vector<int32_t>{1});
}

TEST(FormateurBinaire, FluxQuiRefuseLEcriture) {
  QBuffer lecture;
  lecture.open(QIODevice::ReadOnly);
  IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&lecture);
  AttendreErreur<EWriteError>([&] { f->EcrireInteger(1); }, kEcritureFormateurBinaire);
  // The refused integer must leave the formatter usable: the text raises the same error instead of
  // something else.
  AttendreErreur<EWriteError>([&] { f->EcrireChaine(u"a"_qs); }, kEcritureFormateurBinaire);
}

// --- Test-and-rewind ---

TEST(FormateurBinaire, TesterPuisRevenir) {
  {
    // Holds the integer 7, then the text é with its length 2, ten bytes in all. A test that
    // succeeds moves past its value, and one that fails leaves the position where it was, so
    // several guesses can be tried in turn.
    Binaire b(Octets("0700000002000000C3A9"));
    EXPECT_FALSE(b.f->TesterEntier(8));
    EXPECT_EQ(b.tampon.pos(), 0);
    EXPECT_TRUE(b.f->TesterEntier(7));
    EXPECT_EQ(b.tampon.pos(), 4);
    // The length matches, the bytes differ: back before the length.
    EXPECT_FALSE(b.f->TesterChaine(u"è"_qs));
    EXPECT_EQ(b.tampon.pos(), 4);
    // Here the length already differs, 3 against 2, and the position must still go back over it.
    EXPECT_FALSE(b.f->TesterOctets(Octets("C3A900")));
    EXPECT_EQ(b.tampon.pos(), 4);
    EXPECT_TRUE(b.f->TesterChaine(u"é"_qs));
    EXPECT_TRUE(b.tampon.atEnd());
    // At the end: false, never an exception, nothing moved.
    EXPECT_FALSE(b.f->TesterEntier(0));
    // An empty value needs its four-byte length too, and none is left, so even this one is false.
    EXPECT_FALSE(b.f->TesterOctets({}));
    EXPECT_EQ(b.tampon.pos(), 10);
  }
  {
    // Short data after a matching length.
    Binaire b(Octets("03000000AB"));
    // The length 3 matches, but one byte follows instead of three. The answer is false and not
    // EReadError, and the position returns to before the length.
    EXPECT_FALSE(b.f->TesterOctets(Octets("ABCDEF")));
    EXPECT_EQ(b.tampon.pos(), 0);
    // An empty field is its length alone.
    Binaire vide(Octets("00000000"));
    EXPECT_TRUE(vide.f->TesterChaine(QString()));
    EXPECT_EQ(vide.tampon.pos(), 4);
  }
}

// Deferring the stream's moves changes nothing but when the stream moves:
// the same steps read the same values and raise the same errors, and leave
// the same bytes and position, over a memory stream open for reading and
// writing or for reading only, and over a file; nested scopes move it once.
TEST(FormateurBinaire, PositionDiffereeCommeSansDifferer) {
  using Etape = std::function<QString(IBinaryFormatter*)>;
  // Each step returns its result as text so that one list can hold them all. The order matters,
  // because derouler opens and closes a nested scope by index. Two steps use GetFlux inside a
  // scope: pos() must already show what was read and written so far, and the text read after
  // seek(4) must come from there.
  const std::vector<Etape> etapes = {
      [](auto* f) { return QString::number(f->LireInteger()); },
      [](auto* f) { return f->LireChaine(); },
      [](auto* f) { return QString::number(f->TesterEntier(9)); },
      [](auto* f) { return QString::number(f->TesterEntier(7)); },
      [](auto* f) {
        // Over the read-only buffer this raises, and the message becomes the result of the step.
        // The remaining steps then go on from wherever that left the position, which deferring
        // must not change.
        f->EcrireChaine(u"été"_qs);
        return QString();
      },
      [](auto* f) { return QString::number(f->GetFlux()->pos()); },
      [](auto* f) { return QString::number(f->GetFlux()->seek(4)); },
      [](auto* f) { return f->LireChaine(); },
      [](auto* f) {
        // Over the read-only buffer the integer raises, so the byte string is not tried. Otherwise
        // both overwrite data at the position reached by the reads.
        f->EcrireInteger(-5);
        f->EcrireOctets(Octets("0102"));
        return QString();
      },
      [](auto* f) { return QString::number(f->TesterChaine(u"x"_qs)); },
      [](auto* f) { return QString::number(f->LireOctets().size()); },
      [](auto* f) { return QString::number(f->LireWord()); },
  };
  const QByteArray donnees = Octets("07000000020000006162070000000B000000");
  // Each step's value or error, then the bytes and the position at the end.
  const auto derouler = [&](IBinaryFormatter* f, QIODevice* flux, bool differer) {
    QStringList vu;
    // Optionals let each scope end at a chosen moment rather than at a closing brace.
    std::optional<TPositionDifferee> exterieure;
    std::optional<TPositionDifferee> interieure;
    if (differer) exterieure.emplace(f);
    for (size_t i = 0; i < etapes.size(); ++i) {
      // The inner scope covers steps 2 to 4, both integer tests and the write of a text. Ending it
      // must not upset the outer scope, which stays open until after the last step.
      if (differer && i == 2) interieure.emplace(f);
      if (differer && i == 5) interieure.reset();
      try {
        vu << etapes[i](f);
      } catch (const Exception& e) {
        vu << e.Message();
      }
    }
    // The stream is asked for its position on the next line, so the outer scope has to end first.
    // Otherwise pos() could still give an old value.
    exterieure.reset();
    const int64_t position = flux->pos();
    flux->seek(0);
    vu << Hex(flux->readAll()) << QString::number(position);
    return vu;
  };
  for (const QIODevice::OpenMode mode : {QIODevice::ReadWrite, QIODevice::ReadOnly}) {
    // The run without deferring comes first and fills attendu; the deferred one is compared with
    // it. The order of the two flags in the loop is therefore needed.
    QStringList attendu;
    for (const bool differer : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode.toInt() << (differer ? ", deferred" : ""));
      QBuffer tampon;
      tampon.setData(donnees);
      tampon.open(mode);
      IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&tampon);
      const QStringList vu = derouler(f.get(), &tampon, differer);
      if (differer)
        EXPECT_EQ(vu, attendu);
      else
        attendu = vu;
    }
    if (mode == QIODevice::ReadWrite) {
      // attendu still holds the results over memory, so the file must give the same values,
      // messages, bytes and position, not merely agree with itself.
      FluxEssai fichier(false, donnees);
      EXPECT_EQ(derouler(fichier.f.get(), fichier.flux, true), attendu) << "file";
    }
  }
  // The deferred position reaches the stream when the scope ends, not before.
  Binaire b(Octets("0100000002000000"));
  {
    const TPositionDifferee differee(b.f.get());
    EXPECT_EQ(b.f->LireInteger(), 1);
    // The integer has been read, yet the stream has not moved. Code that looks at the stream
    // directly inside a scope sees this older position.
    EXPECT_EQ(b.tampon.pos(), 0);
  }
  EXPECT_EQ(b.tampon.pos(), 4);
  EXPECT_EQ(b.f->LireInteger(), 2);
}

// Bytes put in a memory stream's buffer mid-way are read from the position
// given, deferred or not, with the same values, error and final position.
TEST(FormateurBinaire, RelireMemoireRemplacee) {
  for (const bool differer : {false, true}) {
    SCOPED_TRACE(differer ? "deferred" : "immediate");
    // The second integer is -1 and must not turn up in the results: it would mean that bytes of
    // the old buffer were read after the replacement.
    Binaire b(Octets("01000000FFFFFFFF"));
    QStringList vu;
    {
      std::optional<TPositionDifferee> differee;
      if (differer) differee.emplace(b.f.get());
      vu << QString::number(b.f->LireInteger());
      // Three replacements: two whole integers, one integer and a single byte, then nothing. After
      // the first 1 they give 2 and 3, then 4 and an error, then two errors.
      for (const char* octets : {"0200000003000000", "0400000005", ""}) {
        b.tampon.buffer() = Octets(octets);
        // Comes after the new bytes are in place and names the position from which to read them.
        // The earlier reads had moved on, so without it the next one would not start at 0.
        b.f->RelireMemoire(0);
        for (int i = 0; i < 2; ++i) {
          try {
            vu << QString::number(b.f->LireInteger());
          } catch (const Exception& e) {
            vu << e.Message();
          }
        }
      }
      b.tampon.buffer() = Octets("0600000007000000");
      // Starting at 4 skips the 6, so the next value is 7, and the position ends at 8 in both
      // modes.
      b.f->RelireMemoire(4);
      vu << QString::number(b.f->LireInteger());
    }
    EXPECT_EQ(vu, QStringList({u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"Erreur de lecture du flux"_qs,
                               u"Erreur de lecture du flux"_qs, u"Erreur de lecture du flux"_qs, u"7"_qs}));
    EXPECT_EQ(b.tampon.pos(), 8);
  }
}

// --- Streams ---

TEST(FormateurBinaire, CopieDeFlux) {
  QBuffer source;
  source.setData(QByteArray(3 << 20, 'a') + "fin");  // more than one copy buffer
  source.open(QIODevice::ReadOnly);
  // The position must not matter: the whole source is expected in the output, its first five bytes
  // included.
  source.seek(5);
  Binaire b;
  b.f->EcrireFlux(&source);
  // A marker after the copied stream. It reads back as 9 only if LireFlux stops exactly at the
  // announced length.
  b.f->EcrireInteger(9);
  EXPECT_TRUE(source.atEnd());
  EXPECT_EQ(b.Ecrits().size(), 4 + source.size() + 4);

  b.Relire();
  QBuffer destination;
  destination.open(QIODevice::ReadWrite);
  // Leaves the destination at 5. LireFlux writes from there and neither rewinds nor empties it, so
  // the text stays in front of the copy.
  destination.write("avant");
  b.f->LireFlux(&destination);
  EXPECT_EQ(destination.data(), "avant" + source.data());
  EXPECT_EQ(b.f->LireInteger(), 9);

  // An empty stream copies nothing and leaves the destination as it is.
  Binaire vide(Octets("00000000"));
  vide.f->LireFlux(&destination);
  EXPECT_EQ(destination.size(), 5 + source.size());
}

// A stream of more than 4 GiB cannot be written: its size does not fit the field.
TEST(FormateurBinaire, FluxDePlusDe4Go) {
  class FluxImmense : public QIODevice {
   public:
    FluxImmense() { open(QIODevice::ReadOnly); }
    // 2^32 is one more than the length field can hold, 4,294,967,295. The size alone is claimed,
    // so the test needs no real data.
    qint64 size() const override { return qint64{1} << 32; }

   protected:
    qint64 readData(char*, qint64) override { return 0; }
    qint64 writeData(const char*, qint64) override { return -1; }
  };
  FluxImmense immense;
  Binaire b;
  AttendreErreur<Exception>([&] { b.f->EcrireFlux(&immense); }, u"Les éléments de plus de 4 Go ne sont pas gérés."_qs);
  // The size is checked before the length is written, so a refused stream leaves no partial field.
  EXPECT_TRUE(b.Ecrits().isEmpty());
}

// --- The formatter itself ---

TEST(FormateurBinaire, FluxContexteEtCapacite) {
  // Its own memory stream, owned and freed with it.
  IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>();
  ASSERT_TRUE(f->GetFlux());
  EXPECT_EQ(f->GetEncodage(), QStringConverter::Utf8);
  f->EcrireInteger(5);
  // The stream a formatter makes for itself is a QBuffer. The cast gives access to its byte array,
  // whose capacity is checked next.
  auto* memoire = qobject_cast<QBuffer*>(f->GetFlux());
  ASSERT_TRUE(memoire);
  f->ReserverCapacite(1000);
  // The reserve counts from what is already written: 4 bytes of integer and 1000 of room make
  // 1004. The size stays 4, as reserving adds no content.
  EXPECT_GE(memoire->buffer().capacity(), 1004);
  EXPECT_EQ(memoire->size(), 4);

  // A given stream, owned on request.
  auto* possede = new QBuffer;
  possede->open(QIODevice::ReadWrite);
  // With true the formatter takes ownership, so the test must not delete the buffer itself.
  IPtr<IFormatter> g = Creer<TBinaryFormatter>(possede, true);
  EXPECT_EQ(g->GetFlux(), possede);
  g = nullptr;  // frees the stream (a leak would be reported)

  // The context is counted and handed back untouched.
  IPtr<IInterface> contexte = Creer<TObjetInterfacable>(true);
  f->SetContexte(contexte.get());
  EXPECT_EQ(f->GetContexte(), contexte);
  f->SetContexte(nullptr);
  EXPECT_FALSE(f->GetContexte());

  // Answers both interfaces, with one identity.
  EXPECT_EQ(Interroger<IInterface>(Interroger<IFormatter>(f)).get(), Interroger<IInterface>(f).get());
}

}  // namespace
}  // namespace orvane::test
