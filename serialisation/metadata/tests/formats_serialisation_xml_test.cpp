/*
 * Writes objects into a DOM element and builds them again from it. Writing puts the registered
 * name of the class in the "metainfo" attribute and lets the object add its own attributes;
 * reading looks that name up, builds an object through its factory and hands it the element. The
 * fixture declares the classes anew for each test and checks that no object outlives it.
 */
#include "serialisation/metadata/formats_serialisation.h"

#include "foundation/base/classe_finalisable.h"
#include "serialisation/xml/exception_dom.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Raised by the constructors and lowered by the destructors of both test classes, so a value other
// than 0 at the end of a test means an object was leaked.
int g_vivants = 0;

// An event stored as the attributes "produit" and "version" of its element.
class TEvenementEssai : public TObjetSerialisable, public IFSSerialisableXml {
  OV_CLASSE_SERIALISABLE(TEvenementEssai, TObjetSerialisable, "TEVENEMENTESSAI")
  explicit TEvenementEssai(bool liberationAuto) : TObjetSerialisable(liberationAuto) { ++g_vivants; }
  ~TEvenementEssai() override { --g_vivants; }

  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return TObjetSerialisable::GetMetaInfoClasse(); }
  void SerialiserDansNoeud(const TNoeudDom& element) override {
    VerifierDom(element.setAttribute(u"produit"_qs, produit));
    VerifierDom(element.setAttribute(u"version"_qs, version));
  }
  void DeserialiserDepuisNoeud(const TNoeudDom& element) override {
    produit = element.getAttribute(u"produit"_qs);
    version = element.getAttribute(u"version"_qs);
  }

  QString produit;
  QString version;

 protected:
  // Answers the XML interface here and leaves the others to the base. TSansXml has no such
  // override, which is why converting it to IFSSerialisableXml raises EIntfCastError.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFSSerialisableXml>(static_cast<IFSSerialisableXml*>(this), iid, objet) ||
           TObjetSerialisable::GetInterface(iid, objet);
  }
};

// Serialisable, but not as a DOM element.
class TSansXml : public TObjetSerialisable {
  OV_CLASSE_SERIALISABLE(TSansXml, TObjetSerialisable, "TSANSXML")
  explicit TSansXml(bool liberationAuto) : TObjetSerialisable(liberationAuto) { ++g_vivants; }
  ~TSansXml() override { --g_vivants; }
};

class SerialisationXml : public testing::Test {
 protected:
  void SetUp() override {
    // Empties the catalogue that an earlier test may have filled, so the declarations below do not
    // depend on the order of the tests.
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    g_vivants = 0;
    DeclarerMetaInfosFormats();
    TEvenementEssai::DeclarerMetaInfoClasse();
    TSansXml::DeclarerMetaInfoClasse();
    document = TDocumentDom::Creer();
    element = VerifierDom(document.appendChild(document.createElement(u"Evenement"_qs)));
  }
  void TearDown() override {
    document = TDocumentDom();
    element = TNoeudDom();
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    EXPECT_EQ(g_vivants, 0);
  }

  TDocumentDom document;
  TNoeudDom element;
};

TEST_F(SerialisationXml, AllerRetour) {
  {
    auto* evenement = Creer<TEvenementEssai>(true);
    // Takes the counted reference that keeps the event alive; the event is freed at the end of
    // this block, and the element keeps what was written.
    IPtr<IFSSerialisableXml> garde(evenement);
    evenement->produit = u"Orvane <admin>"_qs;
    evenement->version = u"2.1"_qs;
    TFSSerialisationXml::SerialiserDansXml(element, garde.get());
  }
  EXPECT_EQ(element.getAttribute(u"metainfo"_qs), u"TEVENEMENTESSAI"_qs);
  EXPECT_EQ(element.getAttribute(u"produit"_qs), u"Orvane <admin>"_qs);

  IPtr<IInterface> lu = TFSSerialisationXml::DeserialiserDepuisXml(element);
  // The reference returned by As lasts only for this statement, so lu is what keeps the object
  // alive while evenement points to it.
  auto* evenement = dynamic_cast<TEvenementEssai*>(As<IFSSerialisableXml>(lu).get());
  ASSERT_NE(evenement, nullptr);
  EXPECT_EQ(evenement->produit, u"Orvane <admin>"_qs);
  EXPECT_EQ(evenement->version, u"2.1"_qs);
  // The event that was written died with garde; the one counted here was built by the read.
  EXPECT_EQ(g_vivants, 1);
  lu = nullptr;
  EXPECT_EQ(g_vivants, 0);
}

TEST_F(SerialisationXml, RienAEcrireNiALire) {
  // A null object writes nothing, not even a name. An element whose name is absent or null then
  // reads back as a null reference without an exception.
  TFSSerialisationXml::SerialiserDansXml(element, nullptr);
  EXPECT_EQ(element.attributes().length(), 0);
  EXPECT_EQ(TFSSerialisationXml::DeserialiserDepuisXml(element), nullptr);
  VerifierDom(element.setAttribute(u"metainfo"_qs, QString()));
  EXPECT_EQ(TFSSerialisationXml::DeserialiserDepuisXml(element), nullptr);
  EXPECT_EQ(g_vivants, 0);
}

// Unknown names and names without factory fail before anything is built.
TEST_F(SerialisationXml, NomsQuiNeDonnentPasDObjet) {
  // The first name is not in the catalogue; the second belongs to an interface that is there but
  // has no factory. The two failures have different messages.
  const struct {
    const char* nom;
    QString metainfo;
    QString message;
  } cas[] = {
      {"nom inconnu", u"TINCONNU"_qs, u"Les méta-informations de nom \"TINCONNU\" sont incomplètes ou manquantes."_qs},
      {"interface sans instanciateur", u"IFSSerialisableXml"_qs,
       u"Pas d'instanciateur pour les méta-informations de nom IFSSerialisableXml"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    VerifierDom(element.setAttribute(u"metainfo"_qs, c.metainfo));
    try {
      TFSSerialisationXml::DeserialiserDepuisXml(element);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(g_vivants, 0);
  }
}

TEST_F(SerialisationXml, ObjetSansFormeXml) {
  IPtr<IInterface> objet(static_cast<IFSTout*>(Creer<TSansXml>(true)));
  // The name is written before the conversion fails, so "metainfo" stays on the element after the
  // exception. The read below depends on it.
  EXPECT_THROW(TFSSerialisationXml::SerialiserDansXml(element, objet.get()), EIntfCastError);
  objet = nullptr;
  // The name read builds an object that cannot read itself: it is freed.
  EXPECT_EQ(element.getAttribute(u"metainfo"_qs), u"TSANSXML"_qs);
  EXPECT_THROW(TFSSerialisationXml::DeserialiserDepuisXml(element), EIntfCastError);
  EXPECT_EQ(g_vivants, 0);
}

}  // namespace
}  // namespace orvane
