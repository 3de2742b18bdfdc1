/*
 * Checks the translation dictionary from its two text parsers up to the shared instance used by
 * resource texts. String tables in a resource module supply translations by language, and a
 * catalogue text supplies the keys, their numbers and the compiled French used as the fallback. A
 * lookup depends on the preferred languages of the calling thread, so tests set these first, often
 * through a scoped object that restores them. The later tests read one dictionary from several
 * threads, then cover the singleton, whose state is global and must be finalised around each use.
 */
#include "application/dictionnaire_traductions.h"

#include "application/langues/changement_de_langue.h"
#include "foundation/base/objet_interfacable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace orvane {
namespace {

constexpr uint16_t kAnglais = 0x0409;
constexpr uint16_t kAllemand = 0x0407;

// The table is encoded as UTF-8, the form in which the dictionary reads these resources.
plateforme::TypeRessourceModule Chaines(uint16_t langue, const QString& table) {
  return {plateforme::kTypeRcData, langue, u"CHAINES"_qs, table.toUtf8()};
}

plateforme::TypeModuleRessources Module(std::vector<plateforme::TypeRessourceModule> ressources) {
  plateforme::TypeModuleRessources module;
  module.Ressources = std::move(ressources);
  return module;
}

// The sources carry the module's address, not a copy, so the caller's module must be alive during
// the call.
IPtr<TDictionnaireTraductions> Dictionnaire(const plateforme::TypeModuleRessources& module,
                                            std::vector<QString> catalogues, bool prefixe = false) {
  TypeSourcesDictionnaire sources;
  sources.Module = &module;
  sources.Catalogues = std::move(catalogues);
  sources.AjouterPrefixe = prefixe;
  return IPtr<TDictionnaireTraductions>(Creer<TDictionnaireTraductions>(sources));
}

// The thread's own languages for the life of the object.
class LanguesThread {
 public:
  // The current languages are saved in the initialiser list, before the body replaces them; the
  // other order would save the new ones and restore nothing.
  explicit LanguesThread(const TypeLangues& langues) : avant_(LanguesDuThread()) {
    DefinirLanguesPrefereesThread(langues);
  }
  ~LanguesThread() { DefinirLanguesPrefereesThread(avant_); }

 private:
  TypeLangues avant_;
};

// The #define lines give each key its number, and the STRINGTABLE lines give its French text. The
// spaces around Bonjour are there to be trimmed, and 1036 is 0x040C, French.
const QString kCatalogue =
    u"#define u_SBonjour 10000\r\n"
    "#define u_SAu_Revoir 10001\r\n"
    "#define CodeLangueCourante_RS_SP_IdLangue 10002\r\n"
    "\r\nSTRINGTABLE\r\nBEGIN\r\n"
    "\tu_SBonjour,\tL\"  Bonjour \"\r\n"
    "\tu_SAu_Revoir,\tL\"Au revoir\"\r\n"
    "\tCodeLangueCourante_RS_SP_IdLangue,\tL\"1036\"\r\n"
    "END\r\n"_qs;

// u_SAu_Revoir is left out on purpose, so that English lookups of it have to fall back to French.
// 57 and 58 are numbers of this table, unrelated to the catalogue's 10000 and 10002.
const QString kTableAnglaise =
    u"<chaines>\n"
    "<chaine numero=\"57\" cle=\"u_SBonjour\">Hello</chaine>\n"
    "<chaine numero=\"58\" cle=\"CodeLangueCourante_RS_SP_IdLangue\">1033</chaine>\n"
    "</chaines>"_qs;

TEST(AnalyserTableChaines, Entrees) {
  struct Cas {
    const char* nom;
    QString table;
    std::vector<TypeEntreeChaines> attendues;
  };
  // CR, LF and CR LF all become CR LF, and white space at both ends is cut. In the last case the
  // first text has no end tag, so parsing stops there and the second element is not read either.
  const std::vector<Cas> cas = {
      {"numéro avant la clé", u"<chaine numero=\"3\" cle=\"A\">texte</chaine>"_qs, {{u"3"_qs, u"A"_qs, u"texte"_qs}}},
      {"sans numéro", u"<chaine cle=\"A\">texte</chaine>"_qs, {{QString(), u"A"_qs, u"texte"_qs}}},
      {"élément fermé sur lui-même : texte vide",
       u"<chaine numero=\"3\" cle=\"A\"/><chaine numero=\"4\" cle=\"B\">b</chaine>"_qs,
       {{u"3"_qs, u"A"_qs, u""_qs}, {u"4"_qs, u"B"_qs, u"b"_qs}}},
      {"entités de la clé et du texte",
       u"<chaine cle=\"A&amp;B\">&lt;x&gt; &quot;y&quot; &#233;</chaine>"_qs,
       {{QString(), u"A&B"_qs, u"<x> \"y\" é"_qs}}},
      {"fins de ligne en CR LF et rognage",
       u"<chaine cle=\"A\">\n  un\ndeux\rtrois\r\n \t</chaine>"_qs,
       {{QString(), u"A"_qs, u"un\r\ndeux\r\ntrois"_qs}}},
      {"sans clé, rien", u"<chaines><chaine numero=\"1\">x</chaine></chaines>"_qs, {}},
      {"texte sans fin d'élément : arrêt", u"<chaine cle=\"A\">x<chaine cle=\"B\">y"_qs, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::vector<TypeEntreeChaines> lues = AnalyserTableChaines(c.table);
    // The sizes must match before the loop, which indexes both lists with the same i.
    ASSERT_EQ(lues.size(), c.attendues.size());
    for (size_t i = 0; i < lues.size(); ++i) {
      EXPECT_EQ(lues[i].Numero, c.attendues[i].Numero);
      EXPECT_EQ(lues[i].Cle, c.attendues[i].Cle);
      EXPECT_EQ(lues[i].Texte, c.attendues[i].Texte);
      // A self-closed element counts as translated to nothing, which a null text would not tell
      // apart from no translation.
      EXPECT_FALSE(lues[i].Texte.isNull());
    }
  }
}

TEST(AnalyserTableChaines, EntiteSansPointVirguleLeve) {
  // An entity without its semicolon raises an exception in the text and in the key alike, instead
  // of being kept as plain characters.
  EXPECT_THROW(AnalyserTableChaines(u"<chaine cle=\"A\">a &amp b</chaine>"_qs), Exception);
  EXPECT_THROW(AnalyserTableChaines(u"<chaine cle=\"A&amp\">a</chaine>"_qs), Exception);
}

TEST(AnalyserCatalogueTextes, LitterauxEchappes) {
  struct Cas {
    const char* nom;
    QString corps;
    QString attendu;
  };
  // \x takes four hexadecimal digits: \x00e9 is é, while \x0g has too few and leaves x0g. A lone
  // \n becomes CR LF, but \r\n stays a single pair, so a\r\nb\tc\nd ends up with two line ends.
  const std::vector<Cas> cas = {
      {"caractère par son code", u"illimit\\x00e9es"_qs, u"illimitées"_qs},
      {"barre et guillemet", u"a\\\\b\\\"c"_qs, u"a\\b\"c"_qs},
      {"retour, saut, tabulation", u"a\\r\\nb\\tc\\nd"_qs, u"a\r\nb\tc\r\nd"_qs},
      {"autre caractère échappé : lui-même", u"\\q"_qs, u"q"_qs},
      {"code incomplet : la lettre", u"\\x0g"_qs, u"x0g"_qs},
      {"vide", QString(), u""_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A second key follows the tested literal, so a wrong end for the first, for example at the
    // escaped quote, would spoil the text read for u_B.
    const QString catalogue =
        u"#define u_A 10000\r\n#define u_B 10001\r\n\tu_A,\tL\""_qs + c.corps + u"\"\r\n\tu_B,\tL\"suite\"\r\n"_qs;
    const std::vector<TypeEntreeCatalogue> lues = AnalyserCatalogueTextes(catalogue);
    ASSERT_EQ(lues.size(), 2u);
    EXPECT_EQ(lues[0].Cle, u"u_A"_qs);
    EXPECT_EQ(lues[0].Numero, 10000u);
    EXPECT_EQ(lues[0].Texte, c.attendu);
    EXPECT_EQ(lues[1].Texte, u"suite"_qs);  // the shared position moved past the first literal
  }
}

TEST(AnalyserCatalogueTextes, CleSansLitteralNaPasDeTexte) {
  // Entries follow the #define lines, not the literals: u_A comes first although only u_B has a
  // text. Its null text means missing, unlike the empty text of a literal "".
  const auto lues = AnalyserCatalogueTextes(u"#define u_A 10000\r\n#define u_B 10001\r\n\tu_B,\tL\"b\"\r\n"_qs);
  ASSERT_EQ(lues.size(), 2u);
  EXPECT_TRUE(lues[0].Texte.isNull());
  EXPECT_EQ(lues[1].Texte, u"b"_qs);
}

TEST(DictionnaireTraductions, ModuleSansModuleLeve) {
  TypeSourcesDictionnaire sources;
  try {
    // The default sources hold no module, and construction has to fail at once with this message
    // rather than give an empty dictionary.
    Creer<TDictionnaireTraductions>(sources);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Installation incorrecte : impossible de charger le module de ressources."_qs);
  }
}

TEST(DictionnaireTraductions, ModuleAnglaisSeulementFrancaisCompile) {
  const auto module = Module({Chaines(kAnglais, kTableAnglaise)});
  const auto d = Dictionnaire(module, {kCatalogue});
  // The module holds English alone; French is added after it because the catalogue supplies it.
  EXPECT_EQ(d->Langues(), (TypeLangues{kAnglais, kLangueFrancais}));
  EXPECT_TRUE(d->EstCharge());
  {
    LanguesThread francais({0x040C});
    // The key is given in capitals: lookups by key ignore case.
    EXPECT_EQ(d->TraductionParCle(u"U_SBONJOUR"_qs), u"Bonjour"_qs);  // compiled French, trimmed
    EXPECT_EQ(d->LanguesEvaluees(), (TypeLangues{kLangueFrancais}));
  }
  {
    LanguesThread anglais({kAnglais});
    EXPECT_EQ(d->TraductionParCle(u"u_SBonjour"_qs), u"Hello"_qs);
    EXPECT_EQ(d->TraductionParCle(u"u_SAu_Revoir"_qs), u"Au revoir"_qs);  // not translated: French
    // The number is the one from the catalogue's #define, 10000, not the table's 57.
    EXPECT_EQ(d->TraductionParRessource(0, 10000), u"Hello"_qs);
    EXPECT_EQ(d->LanguesEvaluees().front(), kAnglais);
  }
  // An unknown number, a first argument other than 0 and an unknown key all give an empty text and
  // do not raise.
  EXPECT_EQ(d->TraductionParRessource(0, 10099), QString());
  EXPECT_EQ(d->TraductionParRessource(1, 10000), QString());
  EXPECT_EQ(d->TraductionParCle(u"inconnue"_qs), QString());
}

TEST(DictionnaireTraductions, NumerosDesCles) {
  const auto module = Module({Chaines(kAnglais, kTableAnglaise)});
  const auto d = Dictionnaire(module, {kCatalogue}, true);
  LanguesThread anglais({kAnglais});
  // The prefix is the number from the English table. The language identifier below has number 58
  // but must stay bare, since a prefix would make 1033 unusable as a number.
  EXPECT_EQ(d->TraductionParCle(u"u_SBonjour"_qs), u"57 Hello"_qs);
  EXPECT_EQ(d->TraductionParCle(u"CodeLangueCourante_RS_SP_IdLangue"_qs), u"1033"_qs);
  EXPECT_EQ(d->TraductionParCle(u"u_SAu_Revoir"_qs), u"Au revoir"_qs);  // no number in any table

  // One language: texts unchanged, even with the switch.
  const auto seul = Module({Chaines(kLangueFrancais, u"<chaine numero=\"9\" cle=\"u_SBonjour\">Salut</chaine>"_qs)});
  const auto d1 = Dictionnaire(seul, {kCatalogue}, true);
  EXPECT_EQ(d1->Langues(), (TypeLangues{kLangueFrancais}));
  EXPECT_EQ(d1->TraductionParCle(u"u_SBonjour"_qs), u"Salut"_qs);
}

TEST(DictionnaireTraductions, EntreeVideDefinie) {
  // The English entry exists but is empty. It must come back empty and not null, and must not fall
  // back to Bonjour.
  const auto module = Module({Chaines(kAnglais, u"<chaine numero=\"3\" cle=\"u_SBonjour\"/>"_qs)});
  const auto d = Dictionnaire(module, {kCatalogue});
  LanguesThread anglais({kAnglais});
  const QString texte = d->TraductionParCle(u"u_SBonjour"_qs);
  EXPECT_TRUE(texte.isEmpty());
  EXPECT_FALSE(texte.isNull());
}

TEST(DictionnaireTraductions, CleEnDoublonArreteLaCreation) {
  const auto module = Module({Chaines(kAnglais, kTableAnglaise)});
  // The first list repeats a key across two catalogues with different case, the second within one
  // catalogue. Both must stop construction, since a lookup that ignores case could not tell the
  // two apart.
  for (const std::vector<QString>& catalogues :
       {std::vector<QString>{kCatalogue, u"#define U_sbonjour 20000\r\n"_qs},
        std::vector<QString>{u"#define u_A 10000\r\n#define u_A 10001\r\n"_qs}}) {
    try {
      Dictionnaire(module, catalogues);
      FAIL();
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().startsWith(u"La clé de traduction "_qs)) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(u"u_a"_qs, Qt::CaseInsensitive) ||
                  e.Message().contains(u"u_sbonjour"_qs, Qt::CaseInsensitive));
      EXPECT_TRUE(e.Message().endsWith(u" est en doublon."_qs));
    }
  }
}

// Appends a mark to each text it is given and records the language, so that a test can see both
// how often it was called and whether its changes pile up.
class Suffixe : public TObjetInterfacable, public IPersonnalisationTraductions {
 public:
  Suffixe() : TObjetInterfacable(true) {}
  void Personnaliser(QString& chaine, uint16_t idLangue) override {
    chaine += u'!';
    langues.push_back(idLangue);
  }
  std::vector<uint16_t> langues;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // Its own interface is tried first, then the base class answers for the rest.
    return RepondreInterfaces<IPersonnalisationTraductions>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(DictionnaireTraductions, PersonnaliserRepartDuTexteInitial) {
  const auto module = Module({Chaines(kAnglais, kTableAnglaise)});
  const auto d = Dictionnaire(module, {kCatalogue});
  const IPtr<Suffixe> suffixe(Creer<Suffixe>());
  d->PersonnaliserTraductions(suffixe.get(), kAnglais);
  // The second pass starts again from the table's text, so the result is "Hello!" and not
  // "Hello!!".
  d->PersonnaliserTraductions(suffixe.get(), kAnglais);
  LanguesThread anglais({kAnglais});
  EXPECT_EQ(d->TraductionParCle(u"u_SBonjour"_qs), u"Hello!"_qs);
  // Keys without English text are left alone.
  EXPECT_EQ(d->TraductionParCle(u"u_SAu_Revoir"_qs), u"Au revoir"_qs);
  // A language absent from the list changes nothing.
  d->PersonnaliserTraductions(suffixe.get(), kAllemand);
  // Two passes over the two keys that have an English text make four calls. Neither the key
  // without English nor the German pass adds one.
  EXPECT_EQ(suffixe->langues, (std::vector<uint16_t>{kAnglais, kAnglais, kAnglais, kAnglais}));
}

TEST(DictionnaireTraductions, DeuxThreadsDeuxLangues) {
  const auto module = Module({Chaines(kAnglais, kTableAnglaise),
                              Chaines(kAllemand, u"<chaine numero=\"57\" cle=\"u_SBonjour\">Guten Tag</chaine>"_qs)});
  const auto d = Dictionnaire(module, {kCatalogue});
  QString anglais;
  QString allemand;
  // The preferred languages belong to the thread, which ends after the loop, so nothing needs
  // restoring. Each output string is written by one thread and read after its join.
  auto lire = [&](uint16_t langue, QString& sortie) {
    DefinirLanguesPrefereesThread({langue});
    for (int i = 0; i < 200; ++i) sortie = d->TraductionParCle(u"u_SBonjour"_qs);
  };
  std::thread a(lire, kAnglais, std::ref(anglais));
  std::thread b(lire, kAllemand, std::ref(allemand));
  a.join();
  b.join();
  EXPECT_EQ(anglais, u"Hello"_qs);
  EXPECT_EQ(allemand, u"Guten Tag"_qs);
}

// Four threads, each with its own languages, read every key by its name and
// by its number as often as they can: each gets what one thread alone gets.
TEST(DictionnaireTraductions, QuatreThreadsLisentCommeUn) {
  constexpr int kCles = 300;
  QString anglaise;
  QString allemande;
  QString catalogue;
  QString litteraux;
  for (int i = 0; i < kCles; ++i) {
    const QString n = QString::number(i);
    anglaise += u"<chaine numero=\""_qs + n + u"\" cle=\"u_S"_qs + n + u"\">Text "_qs + n + u"</chaine>\n"_qs;
    // German covers one key in three, so the thread that prefers German then English must mix the
    // two: Satz 0, then Text 1 and Text 2, then Satz 3.
    if (i % 3 == 0)
      allemande += u"<chaine numero=\""_qs + n + u"\" cle=\"u_S"_qs + n + u"\">Satz "_qs + n + u"</chaine>\n"_qs;
    catalogue += u"#define u_S"_qs + n + u' ' + QString::number(10000 + i) + u"\r\n"_qs;
    litteraux += u"\tu_S"_qs + n + u",\tL\"Texte "_qs + n + u"\"\r\n"_qs;
  }
  const auto module = Module({Chaines(kAnglais, anglaise), Chaines(kAllemand, allemande)});
  const auto d = Dictionnaire(module, {catalogue + u"\r\nSTRINGTABLE\r\nBEGIN\r\n"_qs + litteraux + u"END\r\n"_qs});

  using Reponses = std::vector<QString>;
  // Each round starts a new list, so the last round is the one returned. Key i fills two places:
  // 2i by name and 2i + 1 by number, which makes index 2 the name lookup of key 1.
  const auto lire = [&d](int tours) {
    Reponses reponses;
    for (int t = 0; t < tours; ++t) {
      reponses.clear();
      for (int i = 0; i < kCles; ++i) {
        reponses.push_back(d->TraductionParCle(u"U_S"_qs + QString::number(i)));
        reponses.push_back(d->TraductionParRessource(0, static_cast<uintptr_t>(10000 + i)));
      }
    }
    return reponses;
  };
  const std::vector<TypeLangues> langues = {{kAnglais}, {kAllemand}, {kLangueFrancais}, {kAllemand, kAnglais}};
  std::vector<Reponses> seul;
  // The expected answers are read on this thread, one language list at a time, before the other
  // threads start.
  for (const TypeLangues& l : langues) {
    LanguesThread thread(l);
    seul.push_back(lire(1));
  }
  EXPECT_EQ(seul[0][0], u"Text 0"_qs);
  EXPECT_EQ(seul[3][2], u"Text 1"_qs);
  EXPECT_EQ(seul[3][0], u"Satz 0"_qs);

  // Sized before the threads start, so each writes to its own element and the vector is not
  // reallocated under them.
  std::vector<Reponses> ensemble(langues.size());
  std::vector<std::thread> threads;
  for (size_t k = 0; k < langues.size(); ++k) {
    // k is captured by value because the loop goes on changing it while the thread runs.
    threads.emplace_back([&, k] {
      DefinirLanguesPrefereesThread(langues[k]);
      ensemble[k] = lire(20);
    });
  }
  for (std::thread& t : threads) t.join();
  for (size_t k = 0; k < langues.size(); ++k) EXPECT_EQ(ensemble[k], seul[k]) << "langues " << k;
}

// u_SBonjour matches a key of the catalogue above; u_SAbsent is in neither the catalogue nor the
// English table.
OV_TEXTE_RESSOURCE_UNITE(u, SBonjour, "Bonjour");
OV_TEXTE_RESSOURCE_UNITE(u, SAbsent, "Absent");

TEST(DictionnaireTraductions, TexteRessourceParSonAdresse) {
  const auto module = Module({Chaines(kAnglais, kTableAnglaise)});
  const auto d = Dictionnaire(module, {kCatalogue});
  LanguesThread anglais({kAnglais});
  // Asked twice, as a repeated lookup of the same text must give the same answer as the first.
  EXPECT_EQ(d->TraductionDeTexte(u_SBonjour), u"Hello"_qs);
  EXPECT_EQ(d->TraductionDeTexte(u_SBonjour), u"Hello"_qs);
  // A text the catalogue does not know keeps its compiled French.
  EXPECT_TRUE(d->TraductionDeTexte(u_SAbsent).isNull());
}

TEST(SingletonDictionnaireTraductions, ThreadSecondaireAvantCreation) {
  // Drops an instance left by an earlier test, since the check needs a state where none has been
  // created.
  TSingletonDictionnaireTraductions::Finaliser();
  bool aucun = false;
  // A secondary thread gets null instead of creating the dictionary. The join in the same
  // statement makes aucun readable on the next line.
  std::thread([&] { aucun = !TSingletonDictionnaireTraductions::GetDictionnaire(); }).join();
  EXPECT_TRUE(aucun);
}

// Once created, the dictionary translates on any thread: the hook of resource
// texts takes and drops its reference there.
TEST(SingletonDictionnaireTraductions, TraduitSurUnAutreThread) {
  TSingletonDictionnaireTraductions::Finaliser();
  // The module and the catalogue must be in place before the first GetDictionnaire, which creates
  // the dictionary on this thread; the threads below then find it ready.
  AttacherModuleDeRessources(
      std::make_shared<plateforme::TypeModuleRessources>(Module({Chaines(kAnglais, kTableAnglaise)})));
  TSingletonDictionnaireTraductions::SetCatalogueACharger(kCatalogue);
  ASSERT_TRUE(TSingletonDictionnaireTraductions::GetDictionnaire());
  std::vector<QString> textes(4);
  std::vector<std::thread> threads;
  for (QString& texte : textes) {
    threads.emplace_back([&texte] {
      DefinirLanguesPrefereesThread({kAnglais});
      for (int i = 0; i < 200; ++i) texte = TraduireTexteRessource(u_SBonjour);
      // The references taken here and by Supports are both dropped at the end of the lambda, on
      // this thread. The added text is French because the English table lacks that key, hence
      // HelloAu revoir.
      IPtr<IDictionnaireTraductions> d = TSingletonDictionnaireTraductions::GetDictionnaire();
      IPtr<IDictionnaireTraductions> requis;
      if (d && Supports(d.get(), requis)) texte += requis->TraductionParCle(u"u_SAu_Revoir"_qs);
    });
  }
  for (std::thread& t : threads) t.join();
  for (const QString& texte : textes) EXPECT_EQ(texte, u"HelloAu revoir"_qs);
  // Puts the global state back, so that later tests find neither this dictionary nor its
  // catalogue.
  TSingletonDictionnaireTraductions::Finaliser();
  TSingletonDictionnaireTraductions::SetCatalogueACharger(QString());
}

// Its counts are guarded for every thread, its life is not: freeing it stays
// with its own thread.
TEST(DictionnaireTraductionsDeathTest, LibererDepuisUnAutreThreadArrete) {
#ifndef OV_VERIFIER_THREADS
  GTEST_SKIP() << "thread checks are built in debug and sanitizer builds only";
#endif
  // This style runs the death test in a freshly started process instead of a bare fork, which
  // matters because the statement starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto module = Module({Chaines(kAnglais, kTableAnglaise)});
  // The raw pointer leaves the release to the second thread alone. The process must stop there
  // with a message that names the class.
  EXPECT_DEATH(
      {
        auto* d = Creer<TDictionnaireTraductions>(TypeSourcesDictionnaire{&module, {kCatalogue}, false});
        std::thread([d] { d->Liberer(); }).join();
      },
      "un objet de classe TDictionnaireTraductions est utilisé par un thread autre que le sien");
}

}  // namespace
}  // namespace orvane
