/*
 * Exercises the attachment of decorations to a delegation parameter set, and what the set then
 * answers, writes and reads on their behalf. Each test makes a new set with
 * NouveauDecorateurDelegation, attaches objects under an interface GUID with AjouterDecoration,
 * and looks at the outcome through Interroger, the list of Decorations and the XML text from
 * Ecrit. Two local classes count their visits, so a test can tell a decoration that was skipped
 * from one that wrote nothing. The set keeps an attached decoration alive, so the raw pointers
 * held by some tests are valid as long as the set is.
 */
#include "delegation/decorateur_parametres_delegation_authentification.h"

#include "serialisation/xml/utilitaires_xml.h"
#include "testing/parametres_delegation_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::delegation::TParametresDelegationEssai;

const TGUID kIdDecorateurDelegation = TGUID::Parse("{0A1B2C3D-4E5F-4061-8273-9485A6B7C8D9}");

// A decoration that counts its visits and writes one attribute.
class IDecorationComptee : public virtual IDecorationParametresDelegationAuthentification {
 public:
  OV_INTERFACE(IDecorationComptee, IDecorationParametresDelegationAuthentification,
               "{5D6E7F80-91A2-4B3C-8D4E-5F60718293A4}")
};

class TDecorationComptee : public TDecorateurParametresDelegationAuthentification, public IDecorationComptee {
 public:
  // The counter goes up before the attribute is written, so the first visit leaves Compte="1" and
  // a second would leave Compte="2": the text itself tells which visit produced it.
  void SerialiserDansXml(const TNoeudDom& noeud) override {
    ++ecritures;
    TXMLUtils::AffecterAttribut(noeud, u"Compte"_qs, QString::number(ecritures));
  }
  void DeserialiserDepuisXml(const TNoeudDom& noeud) override {
    ++lectures;
    lu = TXMLUtils::ValeurAttribut(noeud, u"Compte"_qs);
  }
  bool OperationReservee() override { return true; }

  int ecritures = 0;
  int lectures = 0;
  QString lu;

 protected:
  // The class's own interface is tried before the base's. AjouterDecoration needs this answer,
  // because an object that does not respond to the GUID it is attached under is not stored.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IDecorationComptee>(this, iid, objet) ||
           TDecorateurParametresDelegationAuthentification::GetInterface(iid, objet);
  }
};

// An interface that is no interfaced object of the system: it cannot be aggregated.
class TInterfaceNue : public IDecorationParametresDelegationAuthentification {
 public:
  // Answers two GUIDs, takes a reference on success and clears the output on refusal. It offers
  // nothing that would let a set aggregate it, which is the case under test.
  int32_t QueryInterface(const TGUID& iid, void** objet) override {
    if (iid != IDecorationParametresDelegationAuthentification::IID && iid != IInterface::IID) {
      *objet = nullptr;
      return E_NOINTERFACE;
    }
    *objet = static_cast<IDecorationParametresDelegationAuthentification*>(this);
    _AddRef();
    return S_OK;
  }
  // Reaching zero frees nothing, because the object lives on the test's stack. The count therefore
  // stays readable after the attempt to attach it.
  int32_t _AddRef() override { return ++compte; }
  int32_t _Release() override { return --compte; }
  void SerialiserDansXml(const TNoeudDom&) override { ++visites; }
  void DeserialiserDepuisXml(const TNoeudDom&) override { ++visites; }

  int32_t compte = 0;
  int visites = 0;
};

IPtr<IParametresDelegationAuthentification> NouveauDecorateurDelegation() {
  IPtr<IParametresDelegationAuthentification> p = Creer<TParametresDelegationEssai>(true, nullptr);
  p->Initialiser(kIdDecorateurDelegation, u"ENT"_qs, {});
  return p;
}

// The list belongs to the implementation class and not to the interface, hence the cast; p must be
// a set derived from that class.
QList<TGUID> Decorations(const IPtr<IParametresDelegationAuthentification>& p) {
  return dynamic_cast<TParametresDelegationAuthentification*>(p.get())->Decorations();
}

// A new document for each call keeps one writing from showing up in the next, so two results can
// be compared as plain text.
QString Ecrit(IParametresDelegationAuthentification* p, bool complet) {
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"D"_qs);
  p->SerialiserDansXml(doc.documentElement(), complet);
  return doc.documentElement().xml();
}

TEST(DecorationParametresAvecEntityId, IdentifiantRetrouveEtRienDEcrit) {
  const IPtr<IParametresDelegationAuthentification> p = NouveauDecorateurDelegation();
  // The text taken before the attachment is the reference: equality with it later proves that the
  // entity identifier adds nothing to the stored form.
  const QString sans = Ecrit(p.get(), true);
  IPtr<IDecorationParametresAvecEntityId> entite = Creer<TDecorationParametresAvecEntityId>(u"urn:ent"_qs);
  p->AjouterDecoration(IDecorationParametresAvecEntityId::IID, entite.get());
  // Once the test lets go, the set is the sole owner; the query below would find nothing if it had
  // not kept a reference.
  entite = nullptr;

  const IPtr<IDecorationParametresAvecEntityId> e = Interroger<IDecorationParametresAvecEntityId>(p);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetEntityId(), u"urn:ent"_qs);
  e->SetEntityId(u"urn:autre"_qs);
  EXPECT_EQ(Interroger<IDecorationParametresAvecEntityId>(p)->GetEntityId(), u"urn:autre"_qs);
  // Aggregated: the decoration answers the set's interfaces.
  EXPECT_EQ(Interroger<IParametresDelegationAuthentification>(e).get(), p.get());
  EXPECT_EQ(Decorations(p), QList<TGUID>{IDecorationParametresAvecEntityId::IID});

  EXPECT_EQ(Ecrit(p.get(), true), sans);
  TDocumentDom doc = TXMLUtils::DocumentDepuisChaine(sans);
  // The text read here holds no entity identifier, and the value set earlier has to survive such a
  // reading.
  p->DeserialiserDepuisXml(doc.documentElement(), 3);
  EXPECT_EQ(e->GetEntityId(), u"urn:autre"_qs);

  auto* d = dynamic_cast<TDecorationParametresAvecEntityId*>(e.get());
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->OperationReservee());
}

// Decorations write in the complete form only, after the set's own
// content, in attachment order, and read themselves at every reading.
TEST(AjouterDecoration, EcritureCompleteEtLecture) {
  const IPtr<IParametresDelegationAuthentification> p = NouveauDecorateurDelegation();
  auto* comptee = Creer<TDecorationComptee>();
  p->AjouterDecoration(IDecorationComptee::IID, static_cast<IDecorationComptee*>(comptee));

  EXPECT_EQ(Ecrit(p.get(), false),
            u"<D Protocole=\"daCAS\" Id=\""_qs + kIdDecorateurDelegation.ToString() + u"\" Nom=\"ENT\"/>"_qs);
  EXPECT_EQ(comptee->ecritures, 0);
  const QString complet = Ecrit(p.get(), true);
  EXPECT_EQ(comptee->ecritures, 1);
  // The attribute is written after the set's content yet appears before IdSourceIdentifiant,
  // because attributes belong to the start tag whatever the order of writing.
  EXPECT_TRUE(complet.contains(u"Nom=\"ENT\" Compte=\"1\"><IdSourceIdentifiant>"_qs)) << complet.toStdString();

  TDocumentDom doc = TXMLUtils::DocumentDepuisChaine(complet);
  p->DeserialiserDepuisXml(doc.documentElement(), 3);
  EXPECT_EQ(comptee->lectures, 1);
  EXPECT_EQ(comptee->lu, u"1"_qs);
}

// A GUID attached again is visited once; a second decoration under it is
// refused and freed with its last reference.
TEST(AjouterDecoration, GuidRepeteVisiteUneFois) {
  const IPtr<IParametresDelegationAuthentification> p = NouveauDecorateurDelegation();
  auto* premiere = Creer<TDecorationComptee>();
  p->AjouterDecoration(IDecorationComptee::IID, static_cast<IDecorationComptee*>(premiere));
  p->AjouterDecoration(IDecorationComptee::IID, static_cast<IDecorationComptee*>(premiere));
  {
    // The inner scope drops the test's reference while the set is still alive, so a refused
    // decoration is destroyed at the closing brace.
    const IPtr<IDecorationComptee> seconde(Creer<TDecorationComptee>());
    p->AjouterDecoration(IDecorationComptee::IID, seconde.get());
  }
  EXPECT_EQ(Decorations(p).size(), 1);
  Ecrit(p.get(), true);
  EXPECT_EQ(premiere->ecritures, 1);
}

// Only an object that can be aggregated is attached; one that does not
// answer the GUID is not stored, and nothing is visited under it.
TEST(AjouterDecoration, ObjetNonAgregeableIgnore) {
  const IPtr<IParametresDelegationAuthentification> p = NouveauDecorateurDelegation();
  TInterfaceNue nue;
  p->AjouterDecoration(IDecorationParametresDelegationAuthentification::IID, &nue);
  EXPECT_TRUE(Decorations(p).isEmpty());
  // A count back at 0 shows that each reference taken while trying to attach the object was given
  // back.
  EXPECT_EQ(nue.compte, 0);

  const IPtr<IDecorationComptee> comptee(Creer<TDecorationComptee>());
  // The object is one that can be aggregated, but it is offered under a GUID it does not answer,
  // so this refusal has a different cause from the one above.
  p->AjouterDecoration(IDecorationParametresAvecEntityId::IID, comptee.get());
  EXPECT_FALSE(Interroger<IDecorationParametresAvecEntityId>(p));
  Ecrit(p.get(), true);
  EXPECT_EQ(dynamic_cast<TDecorationComptee*>(comptee.get())->ecritures, 0);
  EXPECT_EQ(nue.visites, 0);
}

}  // namespace
}  // namespace orvane
