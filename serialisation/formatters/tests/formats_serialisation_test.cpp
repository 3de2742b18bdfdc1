/*
 * Checks which interface of an object does the work when it is written or read under a given
 * format. A test class answers a chosen subset of the format interfaces, writes one marker string
 * per call and adds an entry to a journal, so the bytes and the journal both tell which method
 * ran. The subset is a global mask that a new object copies, including one made during a read, so
 * the mask has to be set before either step. The remaining tests compare a result's bytes under
 * two formats and look up the declared interfaces by name and GUID.
 */
#include "serialisation/metadata/formats_serialisation.h"

#include "serialisation/metadata/resultat.h"
#include "serialisation/formatters/tests/octets_essai.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using test::Chaine;
using test::FormateurSur;
using test::NouveauFormateur;
using test::Octets;

enum : unsigned { kTout = 1, kTrace = 2, kV1 = 4, kSousParametre = 8, kToutes = 15 };

// Points at the running fixture's journal_ from SetUp to TearDown; Ecrire and Lire use it without
// a null check, so a TObjetFormats may be serialised only inside a test.
std::vector<std::string>* g_journal = nullptr;
unsigned g_masque = kToutes;  // the interfaces that new objects answer

std::string NomFormat(TypeClasseFormatSerialisation format) {
  if (format == TFSTout::Classe()) return "Tout";
  if (format == TFSPourTrace::Classe()) return "Trace";
  if (format == TFSSerialisationGeneriqueV1::Classe()) return "V1";
  if (format == TFSSerialisationGeneriqueV1SousParametre::Classe()) return "SousParametre";
  return "?";
}

// Answers the format interfaces of g_masque at its creation; each one writes
// its own marker and notes which interface ran with which format.
class TObjetFormats : public TObjetSerialisable,
                      public IFSPourTrace,
                      public IFSSerialisationGeneriqueV1,
                      public IFSSerialisationGeneriqueV1SousParametre {
  OV_CLASSE_SERIALISABLE(TObjetFormats, TObjetSerialisable, "TOBJETFORMATS")
  explicit TObjetFormats(bool liberationAuto) : TObjetSerialisable(liberationAuto), masque_(g_masque) {}

  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override { Ecrire("Tout", f, format); }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override { Lire("Tout", f, format); }
  void SerialiserPourTrace(IFormatter* f, TypeClasseFormatSerialisation format) override { Ecrire("Trace", f, format); }
  void SerialiserGeneriqueV1(IFormatter* f, TypeClasseFormatSerialisation format) override { Ecrire("V1", f, format); }
  void DeserialiserGeneriqueV1(IFormatter* f, TypeClasseFormatSerialisation format) override { Lire("V1", f, format); }
  void SerialiserSousParametre(IFormatter* f, TypeClasseFormatSerialisation format) override {
    Ecrire("SousParametre", f, format);
  }
  void DeserialiserSousParametre(IFormatter* f, TypeClasseFormatSerialisation format) override {
    Lire("SousParametre", f, format);
  }

 protected:
  // A clear bit refuses the interface outright instead of passing the question to the base class,
  // which would answer IFSTout itself. With mask 5 (kTout | kV1) the sub-parameter interface is
  // refused and the V1 one answered, so a sub-parameter write lands in SerialiserGeneriqueV1.
  bool GetInterface(const TGUID& iid, void** objet) override {
    if (iid == IFSTout::IID) return (masque_ & kTout) && TObjetSerialisable::GetInterface(iid, objet);
    if (iid == IFSPourTrace::IID) return (masque_ & kTrace) && RepondreInterfaces<IFSPourTrace>(this, iid, objet);
    if (iid == IFSSerialisationGeneriqueV1::IID)
      return (masque_ & kV1) && RepondreInterfaces<IFSSerialisationGeneriqueV1>(this, iid, objet);
    if (iid == IFSSerialisationGeneriqueV1SousParametre::IID)
      return (masque_ & kSousParametre) &&
             RepondreInterfaces<IFSSerialisationGeneriqueV1SousParametre>(this, iid, objet);
    return TObjetSerialisable::GetInterface(iid, objet);
  }

 private:
  // The entry reads interface, then format: "Tout>V1" means that IFSTout's method ran while the
  // caller had asked for V1.
  static void Ecrire(const std::string& interface, IFormatter* f, TypeClasseFormatSerialisation format) {
    f->EcrireChaine(QString::fromStdString(interface));
    g_journal->push_back(interface + ">" + NomFormat(format));
  }
  // Reads back exactly the one string that Ecrire wrote and adds it to the entry, so the journal
  // shows the method, the format received and the marker found.
  static void Lire(const std::string& interface, IFormatter* f, TypeClasseFormatSerialisation format) {
    g_journal->push_back(interface + "<" + NomFormat(format) + ":" + f->LireChaine().toStdString());
  }

  // Copied at construction, so a later change of g_masque does not alter objects that already
  // exist.
  unsigned masque_;
};

class FormatsSerialisation : public testing::Test {
 protected:
  void SetUp() override {
    // Clears what an earlier test declared before the declarations below are made; the reverse
    // order would discard them.
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    g_journal = &journal_;
    g_masque = kToutes;
    TObjetFormats::DeclarerMetaInfoClasse();
    DeclarerMetaInfosResultats();
  }
  void TearDown() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    g_journal = nullptr;
  }

  std::vector<std::string> journal_;
};

struct CasRepli {
  const char* nom;
  unsigned masque;
  TypeClasseFormatSerialisation format;
  // The interface whose marker is written ("" : no content at all).
  const char* marqueur;
  std::vector<std::string> ecriture;
  std::vector<std::string> lecture;
};

TEST_F(FormatsSerialisation, ChaqueFormatReplieSurSonParentEnGardantLeFormatAppele) {
  // Fallback goes from sub-parameter to V1 to IFSTout, and from trace straight to IFSTout. The
  // format passed along remains the one requested: with kTout alone, a sub-parameter write gives
  // "Tout>SousParametre". The trace rows leave lecture empty even where a marker was written,
  // since reading under that format calls no method.
  const std::vector<CasRepli> cas = {
      {"complet", kToutes, TFSTout::Classe(), "Tout", {"Tout>Tout"}, {"Tout<Tout:Tout"}},
      {"complet sans IFSTout : rien", kToutes & ~kTout, TFSTout::Classe(), "", {}, {}},
      {"trace", kToutes, TFSPourTrace::Classe(), "Trace", {"Trace>Trace"}, {}},
      {"trace sur IFSTout", kTout, TFSPourTrace::Classe(), "Tout", {"Tout>Trace"}, {}},
      {"générique", kToutes, TFSSerialisationGeneriqueV1::Classe(), "V1", {"V1>V1"}, {"V1<V1:V1"}},
      {"générique sur IFSTout",
       kTout | kTrace | kSousParametre,
       TFSSerialisationGeneriqueV1::Classe(),
       "Tout",
       {"Tout>V1"},
       {"Tout<V1:Tout"}},
      {"sous-paramètre",
       kToutes,
       TFSSerialisationGeneriqueV1SousParametre::Classe(),
       "SousParametre",
       {"SousParametre>SousParametre"},
       {"SousParametre<SousParametre:SousParametre"}},
      {"sous-paramètre sur le générique",
       kTout | kV1,
       TFSSerialisationGeneriqueV1SousParametre::Classe(),
       "V1",
       {"V1>SousParametre"},
       {"V1<SousParametre:V1"}},
      {"sous-paramètre sur IFSTout",
       kTout,
       TFSSerialisationGeneriqueV1SousParametre::Classe(),
       "Tout",
       {"Tout>SousParametre"},
       {"Tout<SousParametre:Tout"}},
      {"aucune interface", 0, TFSSerialisationGeneriqueV1SousParametre::Classe(), "", {}, {}},
  };
  for (const CasRepli& c : cas) {
    SCOPED_TRACE(c.nom);
    // Set before Creer, and left in place for the read, where the rebuilt object copies the same
    // mask.
    g_masque = c.masque;
    IPtr<IBinaryFormatter> f = NouveauFormateur();
    {
      // The cast selects one of the interface bases at compile time, without asking GetInterface,
      // so it works even in rows where kTout is clear.
      IPtr<IInterface> objet(static_cast<IFSTout*>(Creer<TObjetFormats>(true)));
      f->EcrireObjet(objet.get(), c.format);
    }
    EXPECT_EQ(journal_, c.ecriture);
    // The name, then only what the chosen interface wrote.
    QByteArray attendu = Chaine(u"TOBJETFORMATS"_qs);
    if (*c.marqueur) attendu += Chaine(QString::fromUtf8(c.marqueur));
    EXPECT_EQ(Octets(f.get()).toHex(' '), attendu.toHex(' '));

    journal_.clear();
    IPtr<IInterface> lu = FormateurSur(Octets(f.get()))->LireObjet(c.format);
    // An object comes back even when no format interface answered, because its class name was
    // still written.
    EXPECT_TRUE(Interroger<IAvecMetaInfoClasse>(lu));
    EXPECT_EQ(journal_, c.lecture);
    journal_.clear();
  }
}

TEST_F(FormatsSerialisation, UnResultatSEcritEnGeneriqueCommeEnComplet) {
  IPtr<IErreur> erreur = Creer<TErreur>(u"Échec"_qs);
  erreur->AjouterResultat(Creer<TErreur>(u"Cause"_qs));
  // A plain result without text still takes its place in the list: it gives the empty part after
  // the dash in the expected text.
  erreur->AjouterResultat(Creer<TResultat>());

  IPtr<IBinaryFormatter> complet = NouveauFormateur();
  complet->EcrireObjet(erreur.get(), TFSTout::Classe());
  IPtr<IBinaryFormatter> generique = NouveauFormateur();
  generique->EcrireObjet(erreur.get(), TFSSerialisationGeneriqueV1::Classe());
  EXPECT_EQ(Octets(generique.get()).toHex(' '), Octets(complet.get()).toHex(' '));

  const IPtr<IResultat> lu =
      Interroger<IResultat>(FormateurSur(Octets(generique.get()))->LireObjet(TFSSerialisationGeneriqueV1::Classe()));
  ASSERT_TRUE(lu);
  EXPECT_EQ(TexteCompletResultat(lu.get(), otrSurUneLigne), u"Échec (Détail : Cause - )"_qs);
}

TEST_F(FormatsSerialisation, MetaInfosDesInterfacesDeFormat) {
  DeclarerMetaInfosFormats();
  const struct {
    QString nom;
    TGUID iid;
  } interfaces[] = {
      {u"IFSTout"_qs, IFSTout::IID},
      {u"IFSPourTrace"_qs, IFSPourTrace::IID},
      {u"IFSSerialisationGeneriqueV1"_qs, IFSSerialisationGeneriqueV1::IID},
      {u"IFSSerialisationGeneriqueV1SousParametre"_qs, IFSSerialisationGeneriqueV1SousParametre::IID},
      {u"IFSElements"_qs, IFSElements::IID},
  };
  for (const auto& i : interfaces) {
    SCOPED_TRACE(i.nom.toStdString());
    // Asked in lower case, while GetNom must give the declared spelling: the search ignores case.
    const IPtr<IMetaInfo> parNom = TSingletonMetaInfo::GetMetaInfoParNom(i.nom.toLower());
    ASSERT_TRUE(parNom);
    EXPECT_EQ(parNom->GetNom(), i.nom);
    // Declared under that GUID: a second declaration gives the same entry.
    EXPECT_EQ(Interroger<IInterface>(TSingletonMetaInfo::GetMetaInfo(i.iid, u"autre"_qs)).get(),
              Interroger<IInterface>(parNom).get());
  }
}

}  // namespace
}  // namespace orvane
