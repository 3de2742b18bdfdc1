/*
 * Checks a delegation settings set through its interface: the enum tables it is written with, its
 * XML form, its binary form, its comparisons and the instantiators that build it. A set is made by
 * Nouveau, filled by Initialiser and the setters, written to a DOM element or a binary formatter,
 * then read into a second set whose getters are compared. Space names go through an accessor, and
 * kEspaces fixes which ordinal has which name. Tests that read objects back by class need the
 * class declared first, and the fixture finalises shared classes after its tests.
 */
#include "delegation/parametres_delegation_authentification.h"

#include "foundation/base/classe_finalisable.h"
#include "foundation/crypto/empreintes.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/xml/utilitaires_xml.h"
#include "testing/exceptions_essai.h"
#include "testing/formateur_binaire_essai.h"
#include "testing/meta_infos_essai.h"
#include "testing/parametres_delegation_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::delegation::TAccesseurEspacesEssai;
using test::delegation::TParametresDelegationEssai;
using P = TypeDelegationAuthentification;

// The identifier and the source differ, so an assertion fails if the two are written, read or
// passed in the wrong order.
const TGUID kId = TGUID::Parse("{0A1B2C3D-4E5F-4061-8273-9485A6B7C8D9}");
const TGUID kSource = TGUID::Parse("{F0E1D2C3-B4A5-4697-8879-6A5B4C3D2E1F}");
// A name's position is its ordinal: Commun 0, Professeur 1, Parent 2, Eleve 3. The expected texts
// and sets below depend on this order, so a new name belongs at the end.
const QStringList kEspaces = {u"Commun"_qs, u"Professeur"_qs, u"Parent"_qs, u"Eleve"_qs};

IPtr<TAccesseurEspacesEssai> Accesseur() { return Creer<TAccesseurEspacesEssai>(kEspaces); }

// Without an argument the set has no accessor, and space names can then be neither written nor
// resolved. The constructor gets no identity; tests that need one call Initialiser.
IPtr<IParametresDelegationAuthentification> Nouveau(IAccesseurEspacesModesDeLogin* accesseur = nullptr) {
  return Creer<TParametresDelegationEssai>(true, accesseur);
}

// The set's element in a document of its own.
struct Element {
  // doc must stay declared before e: members are initialised in declaration order, and e is taken
  // from doc.
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"Delegation"_qs);
  TNoeudDom e = doc.documentElement();
};

// The parsed document replaces doc, which belongs to the caller, so document and root stay
// together in the caller's scope while the element is used.
TNoeudDom ElementDe(TDocumentDom& doc, const QString& xml) {
  doc = TXMLUtils::DocumentDepuisChaine(xml);
  return doc.documentElement();
}

// Finalisation runs after the test body, once its local sets are gone. InstanciateursDeLaClasse
// expects an undeclared class at its start although earlier tests here declare the same one, so a
// test that declares classes belongs on this fixture.
class ParametresDelegation : public testing::Test {
 protected:
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

// The values travel as ordinals and as identifiers: both are the wire's.
TEST(TypesDelegation, OrdinauxEtIdentifiants) {
  // Lists a type as "ordinal name" pairs from the lowest to the highest value, both bounds
  // included. A value inserted, renamed or moved changes the text; P gives five pairs, 0 to 4.
  const auto noms = [](const TInfosType* infos) {
    QStringList n;
    for (int64_t v = infos->plusBasse; v <= infos->plusHaute; ++v) n << QString::number(v) + u' ' + infos->NomValeur(v);
    return n.join(u',');
  };
  EXPECT_EQ(noms(InfosTypeDe<P>()), u"0 daAucune,1 daCAS,2 daWsFed,3 daEduConnect,4 daSAML"_qs);
  EXPECT_EQ(sizeof(P), 1u);
  EXPECT_EQ(noms(InfosTypeDe<TypeProfilUtilisateurCas>()),
            u"0 pucInconnu,1 pucProfesseurs,2 pucEleves,3 pucParents,4 pucMaitresDeStage,5 pucInspecteurs,"
            u"6 pucPersonnelsAdministratifs,7 pucPersonnelsTechniques"_qs);
  EXPECT_EQ(noms(InfosTypeDe<TypeStatutContactServeur>()),
            u"0 scs_Inconnu,1 scs_Contacte,2 scs_EnCours,3 scs_Erreur"_qs);
  EXPECT_EQ(noms(InfosTypeDe<TypeModeDeLogin>()), u"0 ML_ModeAdministratif,1 ML_ModeEnseignant,2 ML_VieScolaire"_qs);
  // The sizes of the sets are pinned too: one byte has room for the three modes, and 32 bytes are
  // 256 bits, enough for ordinals 0 to 255 at one bit each.
  EXPECT_EQ(sizeof(TypeModesDeLogin), 1u);
  EXPECT_EQ(sizeof(TypeOrdinauxEspaces), 32u);
}

TEST(NomProtocole, TextesNonTraduits) {
  // daAucune and the undeclared ordinal 9 both give an empty text, so a caller can't tell them
  // apart by the name.
  const std::pair<P, QString> cas[] = {{P::daAucune, QString()},          {P::daCAS, u"CAS"_qs},
                                       {P::daWsFed, u"Ws-Federation"_qs}, {P::daEduConnect, u"EduConnect"_qs},
                                       {P::daSAML, u"SAML2"_qs},          {static_cast<P>(9), QString()}};
  for (const auto& [p, nom] : cas) EXPECT_EQ(NomProtocole(p), nom) << static_cast<int>(p);
}

// The written form of a few sets, exactly: attribute order, omitted
// attributes, the source child only in the complete form.
TEST_F(ParametresDelegation, FormeXmlEcrite) {
  // The fields from protocole to modes fill the set; complet is handed to SerialiserDansXml, and
  // avecAccesseur decides whether the set can name its spaces.
  struct Cas {
    const char* nom;
    P protocole;
    QString nomSet;
    bool actif;
    TypeOrdinauxEspaces espaces;
    TypeModesDeLogin modes;
    bool complet;
    bool avecAccesseur;
    QString attendu;
  };
  const QString id = kId.ToString();
  const QString source = kSource.ToString();
  // An empty name, a false Actif, empty spaces and empty modes leave their attribute out, while
  // Protocole is written even as daAucune. Lists come out in ordinal order, not in the order
  // given: {3, 0, 2} becomes "Commun Parent Eleve", and ML_VieScolaire, given before
  // ML_ModeAdministratif, is written after it. In the last case space 1 has no accessor to name
  // it, so Espaces is left out although the set isn't empty.
  const Cas cas[] = {
      {"minimal incomplet",
       P::daCAS,
       u"ENT"_qs,
       false,
       {},
       {},
       false,
       true,
       u"<Delegation Protocole=\"daCAS\" Id=\""_qs + id + u"\" Nom=\"ENT\"/>"_qs},
      {"minimal complet",
       P::daSAML,
       u"ENT"_qs,
       false,
       {},
       {},
       true,
       true,
       u"<Delegation Protocole=\"daSAML\" Id=\""_qs + id + u"\" Nom=\"ENT\"><IdSourceIdentifiant>"_qs + source +
           u"</IdSourceIdentifiant></Delegation>"_qs},
      {"nom vide, aucun protocole",
       P::daAucune,
       QString(),
       false,
       {},
       {},
       false,
       true,
       u"<Delegation Protocole=\"daAucune\" Id=\""_qs + id + u"\"/>"_qs},
      {"complet et plein",
       P::daEduConnect,
       u"Académie"_qs,
       true,
       {3, 0, 2},
       {TypeModeDeLogin::ML_VieScolaire, TypeModeDeLogin::ML_ModeAdministratif},
       true,
       true,
       u"<Delegation Protocole=\"daEduConnect\" Id=\""_qs + id +
           u"\" Nom=\"Académie\" Actif=\"true\" Espaces=\"Commun Parent Eleve\" "
           u"Modes=\"ML_ModeAdministratif ML_VieScolaire\"><IdSourceIdentifiant>"_qs +
           source + u"</IdSourceIdentifiant></Delegation>"_qs},
      {"espaces sans accesseur",
       P::daWsFed,
       u"ADFS"_qs,
       true,
       {1},
       {TypeModeDeLogin::ML_ModeEnseignant},
       false,
       false,
       u"<Delegation Protocole=\"daWsFed\" Id=\""_qs + id +
           u"\" Nom=\"ADFS\" Actif=\"true\" Modes=\"ML_ModeEnseignant\"/>"_qs},
  };
  for (const Cas& c : cas) {
    const IPtr<TAccesseurEspacesEssai> accesseur = Accesseur();
    const IPtr<IParametresDelegationAuthentification> p = Nouveau(c.avecAccesseur ? accesseur.get() : nullptr);
    // The source is given in every case, so its absence from the incomplete forms comes from
    // complet and not from a missing value.
    p->Initialiser(kId, c.nomSet, kSource);
    p->SetProtocole(c.protocole);
    p->SetActif(c.actif);
    p->SetEspaces(c.espaces);
    p->SetModes(c.modes);
    // A new element for each case, since attributes left by an earlier one would end up in the
    // compared text.
    Element x;
    p->SerialiserDansXml(x.e, c.complet);
    EXPECT_EQ(x.e.xml(), c.attendu) << c.nom;
  }
}

// What is written in the complete form reads back the same, for each
// protocol and each reader version from 3 on, empty and full sets.
TEST_F(ParametresDelegation, AllerRetourXml) {
  TypeOrdinauxEspaces tous;
  // Includes ordinals 0 to 3, the ones the accessor can name; a higher one would have no name to
  // travel under.
  for (int i = 0; i < kEspaces.size(); ++i) tous.Inclure(static_cast<TypeOrdinalEspace>(i));
  const TypeModesDeLogin tousModes{TypeModeDeLogin::ML_ModeAdministratif, TypeModeDeLogin::ML_ModeEnseignant,
                                   TypeModeDeLogin::ML_VieScolaire};
  // Five protocols, three versions and two fillings make 30 round trips. Version 12 is well past
  // 3, and the reader has to treat it like 3 instead of refusing it.
  for (const P protocole : {P::daAucune, P::daCAS, P::daWsFed, P::daEduConnect, P::daSAML})
    for (const int32_t version : {3, 4, 12})
      for (const bool plein : {false, true}) {
        const IPtr<TAccesseurEspacesEssai> accesseur = Accesseur();
        const IPtr<IParametresDelegationAuthentification> p = Nouveau(accesseur.get());
        // The quotes, ampersand and angle brackets have to be escaped on the way out, so this name
        // tests the text form and not just the tree. The empty filling uses an empty name and a
        // null source.
        p->Initialiser(kId, plein ? u"Délégation \"&<>\" n°1"_qs : QString(), plein ? kSource : TGUID{});
        p->SetProtocole(protocole);
        p->SetActif(plein);
        p->SetEspaces(plein ? tous : TypeOrdinauxEspaces{});
        p->SetModes(plein ? tousModes : TypeModesDeLogin{});
        Element x;
        p->SerialiserDansXml(x.e, true);
        TDocumentDom relu;
        // The whole document goes through text and is parsed again, so e doesn't come from the
        // tree that was written. relu holds the parsed document while e is read.
        const TNoeudDom e = ElementDe(relu, TXMLUtils::DocumentEnChaine(x.doc, true));

        const IPtr<IParametresDelegationAuthentification> l = Nouveau(accesseur.get());
        // Starts from a fixed protocol, so for the four values other than daSAML the check below
        // shows that the reading replaced it.
        l->SetProtocole(P::daSAML);
        // false is the normal answer after a reading that succeeds; it does not report a failure.
        EXPECT_FALSE(l->DeserialiserDepuisXml(e, version));
        // Names the failing combination, for example "1 v3 plein" for daCAS read as version 3 with
        // everything filled.
        const std::string contexte =
            std::to_string(static_cast<int>(protocole)) + " v" + std::to_string(version) + (plein ? " plein" : " vide");
        EXPECT_EQ(l->GetProtocole(), protocole) << contexte;
        EXPECT_EQ(l->GetId(), kId) << contexte;
        EXPECT_EQ(l->GetNom(), p->GetNom()) << contexte;
        EXPECT_EQ(l->GetIdSourceIdentifiant(), p->GetIdSourceIdentifiant()) << contexte;
        EXPECT_EQ(l->GetActif(), plein) << contexte;
        EXPECT_EQ(l->GetEspaces(), p->GetEspaces()) << contexte;
        EXPECT_EQ(l->GetModes(), p->GetModes()) << contexte;
      }
}

// Hand-written elements: letter case, versions, missing parts, skipped
// names, and the protocol that stops the reading.
TEST_F(ParametresDelegation, LectureXmlEcriteALaMain) {
  // In version 2 the identifier is computed from the name, so the value expected for the name abc
  // is built here from its 16-byte MD5 digest.
  const TypeEmpreinteMd5 md5 = EmpreinteMd5DeChaine(u"abc"_qs);
  const TGUID idAbc = TGUID::FromBytes(QByteArray(reinterpret_cast<const char*>(md5.data()), 16));
  // The published MD5 of "abc", byte for byte in the GUID's memory.
  ASSERT_EQ(idAbc.ToBytes().toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
  const QString id = kId.ToString();
  const QString source = kSource.ToString();
  // Put in the set before each reading: a field that still holds its old value was left alone, a
  // field that changed was read or reset.
  const TGUID avantId = TGUID::Parse("{11111111-2222-3333-4444-555555555555}");
  const TGUID avantSource = TGUID::Parse("{66666666-7777-8888-9999-AAAAAAAAAAAA}");

  // xml and version are the input; the fields from protocole on are the state expected after the
  // reading.
  struct Cas {
    const char* nom;
    QString xml;
    int32_t version;
    P protocole;
    TGUID id;
    QString nomSet;
    TGUID source;
    bool actif;
    TypeOrdinauxEspaces espaces;
    TypeModesDeLogin modes;
  };
  using M = TypeModeDeLogin;
  // Ordinal 3 and ML_VieScolaire are absent from the sets expected after a full reading, so a
  // reader that added to the old sets instead of replacing them would show.
  const TypeOrdinauxEspaces avantEspaces{3};
  const TypeModesDeLogin avantModes{M::ML_VieScolaire};
  // An unknown, missing or 256-character protocol gives daAucune and ends the reading: the Id "x"
  // in two of these cases would raise if it were reached. In version 3 a missing Nom, Espaces,
  // Modes or Actif resets its field, while a missing or empty source keeps the old one. Actif is
  // true for "1", false for "oui". Version 2 takes the source from Id and the identifier from the
  // name. "Parent  Inconnu Commun" splits into four parts; the empty and the unknown one are
  // skipped, leaving {2, 0}.
  const Cas cas[] = {
      {"protocole en capitales",
       u"<D Protocole=\"DASAML\" Id=\""_qs + id + u"\"/>"_qs,
       3,
       P::daSAML,
       kId,
       QString(),
       avantSource,
       false,
       {},
       {}},
      {"protocole inconnu : rien d'autre", u"<D Protocole=\"daOAuth\" Id=\"x\" Nom=\"N\" Modes=\"ML_VieScolaire\"/>"_qs,
       3, P::daAucune, avantId, u"avant"_qs, avantSource, true, avantEspaces, avantModes},
      {"protocole absent", u"<D Id=\""_qs + id + u"\" Nom=\"N\"/>"_qs, 3, P::daAucune, avantId, u"avant"_qs,
       avantSource, true, avantEspaces, avantModes},
      {"protocole de 256 caracteres", u"<D Protocole=\"daCAS"_qs + QString(251, u' ') + u"\" Id=\"x\"/>"_qs, 3,
       P::daAucune, avantId, u"avant"_qs, avantSource, true, avantEspaces, avantModes},
      {"version 2 : source dans Id, identifiant du nom",
       u"<D Protocole=\"daCAS\" Id=\""_qs + source + u"\" Nom=\"abc\" Actif=\"true\"/>"_qs,
       2,
       P::daCAS,
       idAbc,
       u"abc"_qs,
       kSource,
       true,
       {},
       {}},
      {"version 1 : ni source ni actif",
       u"<D Protocole=\"daWsFed\" Id=\""_qs + id + u"\" Actif=\"true\"><IdSourceIdentifiant>"_qs + source +
           u"</IdSourceIdentifiant></D>"_qs,
       1,
       P::daWsFed,
       kId,
       QString(),
       avantSource,
       true,
       {},
       {}},
      {"version 3 : source vide gardee, actif 1",
       u"<D Protocole=\"daCAS\" Id=\""_qs + id + u"\" Actif=\"1\"><IdSourceIdentifiant/></D>"_qs,
       3,
       P::daCAS,
       kId,
       QString(),
       avantSource,
       true,
       {},
       {}},
      {"version 3 : actif faux",
       u"<D Protocole=\"daCAS\" Id=\""_qs + id + u"\" Actif=\"oui\"/>"_qs,
       3,
       P::daCAS,
       kId,
       QString(),
       avantSource,
       false,
       {},
       {}},
      {"espaces : vides et inconnus sautes, les anciens oublies",
       u"<D Protocole=\"daCAS\" Id=\""_qs + id + u"\" Espaces=\"Parent  Inconnu Commun\"/>"_qs,
       3,
       P::daCAS,
       kId,
       QString(),
       avantSource,
       false,
       {2, 0},
       {}},
      {"modes : casse ignoree, inconnus sautes",
       u"<D Protocole=\"daCAS\" Id=\""_qs + id + u"\" Modes=\"ml_modeenseignant Autre  ML_ModeAdministratif\"/>"_qs,
       3,
       P::daCAS,
       kId,
       QString(),
       avantSource,
       false,
       {},
       {M::ML_ModeEnseignant, M::ML_ModeAdministratif}},
  };
  for (const Cas& c : cas) {
    const IPtr<TAccesseurEspacesEssai> accesseur = Accesseur();
    const IPtr<IParametresDelegationAuthentification> p = Nouveau(accesseur.get());
    // The protocol isn't preset: a new set answers daCAS, so daAucune in the cases that stop early
    // shows that the field is written before the reading ends.
    p->Initialiser(avantId, u"avant"_qs, avantSource);
    p->SetActif(true);
    p->SetEspaces(avantEspaces);
    p->SetModes(avantModes);
    TDocumentDom doc;
    // The answer is false both for a full reading and for one stopped by its protocol, so it can't
    // tell the two apart; the getters below do.
    EXPECT_FALSE(p->DeserialiserDepuisXml(ElementDe(doc, c.xml), c.version)) << c.nom;
    EXPECT_EQ(p->GetProtocole(), c.protocole) << c.nom;
    EXPECT_EQ(p->GetId(), c.id) << c.nom;
    EXPECT_EQ(p->GetNom(), c.nomSet) << c.nom;
    EXPECT_EQ(p->GetIdSourceIdentifiant(), c.source) << c.nom;
    EXPECT_EQ(p->GetActif(), c.actif) << c.nom;
    EXPECT_EQ(p->GetEspaces(), c.espaces) << c.nom;
    EXPECT_EQ(p->GetModes(), c.modes) << c.nom;
  }
}

// Without an accessor the spaces are neither read nor forgotten.
TEST_F(ParametresDelegation, EspacesGardesSansAccesseur) {
  const IPtr<IParametresDelegationAuthentification> p = Nouveau();
  // Ordinal 7 lies outside kEspaces, and the element names Commun, ordinal 0. Keeping {7} shows
  // that the attribute was passed over as a whole, whereas a set with an accessor drops its old
  // ordinals.
  p->SetEspaces({7});
  TDocumentDom doc;
  p->DeserialiserDepuisXml(
      ElementDe(doc, u"<D Protocole=\"daCAS\" Id=\""_qs + kId.ToString() + u"\" Espaces=\"Commun\"/>"_qs), 3);
  EXPECT_EQ(p->GetEspaces(), TypeOrdinauxEspaces{7});
}

// A GUID that does not parse raises the parser's error; what was read
// before it keeps its new value.
TEST_F(ParametresDelegation, GuidIncorrectLeveErreurDuParseur) {
  // protocole and nomSet are the state left behind by the exception, which shows how far the
  // reading got.
  struct Cas {
    const char* nom;
    QString xml;
    int32_t version;
    QString message;
    P protocole;
    QString nomSet;
  };
  // The reading takes the protocol, Id, Nom, then the source child. A bad Id therefore leaves the
  // new protocol beside the old name "avant", and a bad source leaves the new name as well. A
  // missing Id reaches the parser as an empty text, hence the empty quotes in the second message.
  const Cas cas[] = {
      {"Id incorrect", u"<D Protocole=\"daSAML\" Id=\"{123}\" Nom=\"N\"/>"_qs, 3,
       u"'{123}' n'est pas une valeur GUID correcte"_qs, P::daSAML, u"avant"_qs},
      {"Id absent", u"<D Protocole=\"daWsFed\" Nom=\"N\"/>"_qs, 2, u"'' n'est pas une valeur GUID correcte"_qs,
       P::daWsFed, u"avant"_qs},
      {"source incorrecte",
       u"<D Protocole=\"daCAS\" Id=\""_qs + kId.ToString() +
           u"\" Nom=\"N\"><IdSourceIdentifiant>source</IdSourceIdentifiant></D>"_qs,
       3, u"'source' n'est pas une valeur GUID correcte"_qs, P::daCAS, u"N"_qs},
  };
  for (const Cas& c : cas) {
    const IPtr<IParametresDelegationAuthentification> p = Nouveau();
    p->Initialiser({}, u"avant"_qs, {});
    TDocumentDom doc;
    const TNoeudDom e = ElementDe(doc, c.xml);
    // The element is parsed before the lambda, so the expected EConvertError can come from the
    // reading alone.
    test::AttendreErreur<EConvertError>([&] { p->DeserialiserDepuisXml(e, c.version); }, c.message, c.nom);
    EXPECT_EQ(p->GetProtocole(), c.protocole) << c.nom;
    EXPECT_EQ(p->GetNom(), c.nomSet) << c.nom;
  }
}

// Two sets that differ in name still match. When the protocols differ the two methods part ways:
// ConcerneMemeServeur answers false, while VerifierMemesParametres raises and names its own
// protocol first, the other one second. A caller of VerifierMemesParametres has to be ready for
// the exception as well as for a boolean.
TEST_F(ParametresDelegation, ProtocoleComparePourVerifierEtServeur) {
  const IPtr<IParametresDelegationAuthentification> cas = Nouveau();
  const IPtr<IParametresDelegationAuthentification> autre = Nouveau();
  cas->SetProtocole(P::daCAS);
  autre->SetProtocole(P::daCAS);
  autre->SetNom(u"autre"_qs);
  EXPECT_TRUE(cas->VerifierMemesParametres(autre.get()));
  EXPECT_TRUE(cas->ConcerneMemeServeur(autre.get()));
  autre->SetProtocole(P::daSAML);
  EXPECT_FALSE(cas->ConcerneMemeServeur(autre.get()));
  test::AttendreErreur<Exception>([&] { cas->VerifierMemesParametres(autre.get()); },
                                  u"Protocole incorrect :daCAS <> daSAML"_qs);
}

// Setting guest access has no effect on this set, so callers can't assume that the value they set
// is the value they get back; the SAML set does keep it.
TEST_F(ParametresDelegation, ReponsesDeBase) {
  const IPtr<IParametresDelegationAuthentification> p = Nouveau();
  p->SetAccesInviteSansDelegation(true);
  EXPECT_FALSE(p->GetAccesInviteSansDelegation());
  EXPECT_FALSE(p->GetLoginDirect());
  EXPECT_FALSE(p->SupprimerFichierMetadata());
  EXPECT_EQ(p->GetProtocole(), P::daCAS);
}

// The serialised form: protocol by name, identifier, name, source, and
// nothing else; read back as a new object of the class through the catalogue.
TEST_F(ParametresDelegation, FormeSerialiseeEtAllerRetourBinaire) {
  // LireObjet finds the class by its name, so the declaration has to come before the first
  // reading.
  TParametresDelegationEssai::DeclarerMetaInfoClasse();
  for (const P protocole : {P::daAucune, P::daCAS, P::daWsFed, P::daEduConnect, P::daSAML}) {
    const IPtr<IParametresDelegationAuthentification> p = Nouveau(Accesseur().get());
    p->Initialiser(kId, u"Délégation"_qs, kSource);
    p->SetProtocole(protocole);
    // These three get non-default values on purpose: they aren't part of the binary form, and the
    // copy must come back inactive with empty sets.
    p->SetActif(true);
    p->SetEspaces({1, 2});
    p->SetModes({TypeModeDeLogin::ML_VieScolaire});
    const QString nomProtocole = InfosTypeDe<P>()->NomValeur(static_cast<int64_t>(protocole));

    // Serialiser is called directly to get the fields alone, which can then be compared with a
    // sequence built by hand; the second formatter below goes through EcrireObjet and LireObjet.
    test::Binaire champs;
    Interroger<IFSTout>(p)->Serialiser(champs.f.get(), TFSTout::Classe());
    // The order of the fields is the format, so moving one breaks the reading of data already
    // written. The protocol travels as a name such as daCAS, not as its ordinal.
    EXPECT_EQ(test::Hex(champs.Ecrits()), test::Hex(test::Chaine(nomProtocole) + test::Guid(kId) +
                                                    test::Chaine(u"Délégation"_qs) + test::Guid(kSource)));

    test::Binaire b;
    b.f->EcrireObjet(p.get(), TFSTout::Classe());
    b.Relire();
    const IPtr<IParametresDelegationAuthentification> l =
        Interroger<IParametresDelegationAuthentification>(b.f->LireObjet(TFSTout::Classe()));
    // Stops here if the object read doesn't offer the interface, as l is dereferenced below.
    ASSERT_TRUE(l) << nomProtocole.toStdString();
    EXPECT_TRUE(b.Fini());
    EXPECT_EQ(l->GetProtocole(), protocole);
    EXPECT_EQ(l->GetId(), kId);
    EXPECT_EQ(l->GetNom(), u"Délégation"_qs);
    EXPECT_EQ(l->GetIdSourceIdentifiant(), kSource);
    EXPECT_FALSE(l->GetActif());
    EXPECT_TRUE(l->GetEspaces().EstVide());
    EXPECT_TRUE(l->GetModes().EstVide());
  }
}

// The binary reading is stricter than the XML one: an unknown protocol name raises instead of
// giving daAucune. The other fields are well formed, which leaves the name as the reason for the
// exception.
TEST_F(ParametresDelegation, ProtocoleInconnuALaLectureBinaireLeve) {
  TParametresDelegationEssai::DeclarerMetaInfoClasse();
  test::Binaire b(test::Chaine(u"daOAuth"_qs) + test::Guid(kId) + test::Chaine(u"N"_qs) + test::Guid(kSource));
  const IPtr<IParametresDelegationAuthentification> p = Nouveau();
  EXPECT_THROW(Interroger<IFSTout>(p)->Deserialiser(b.f.get(), TFSTout::Classe()), Exception);
}

// The catalogue builds a declared class by its name; the base attaches no
// instantiator. The instantiator's two forms: blank and owned by name, or
// with an identity and its (nil) accessor.
TEST_F(ParametresDelegation, InstanciateursDeLaClasse) {
  // Has to stay above the declaration, which is what makes the class constructible.
  EXPECT_FALSE(test::ClasseConstructible(TParametresDelegationEssai::DescripteurClasse()));
  const IPtr<IMetaInfoClasse> meta = TParametresDelegationEssai::DeclarerMetaInfoClasse();
  EXPECT_TRUE(test::ClasseConstructible(TParametresDelegationEssai::DescripteurClasse()));
  // Class names come back in capitals, for the class and its parent alike.
  EXPECT_EQ(meta->GetNom(), u"TPARAMETRESDELEGATIONESSAI"_qs);
  EXPECT_EQ(meta->GetMetaInfoClasseParent()->GetNom(), u"TPARAMETRESDELEGATIONAUTHENTIFICATION"_qs);
  // Declaring the base explicitly still doesn't make it constructible: being declared and having
  // an instantiator are separate conditions.
  TParametresDelegationAuthentification::DeclarerMetaInfoClasse();
  EXPECT_FALSE(test::ClasseConstructible(TParametresDelegationAuthentification::DescripteurClasse()));

  const IPtr<IInstanciateur> parNom = Interroger<IInstanciateur>(meta);
  // The instantiator hands over a raw object that no counted reference holds here, so the test
  // releases it with Free below.
  TObject* vierge = parNom->Instancier();
  auto* blanc = dynamic_cast<TParametresDelegationEssai*>(vierge);
  ASSERT_TRUE(blanc);
  EXPECT_TRUE(blanc->GetId().IsNull());
  EXPECT_TRUE(blanc->GetNom().isEmpty());
  EXPECT_EQ(blanc->AccesseurEspaces(), nullptr);
  blanc->Free();

  // Aggregated in the meta-information, the instantiator answers its
  // queries through it; the factory's slots hold instantiators of their own.
  const IPtr<IInstanciateurParametresDelegationAuthentification> avecIdentite(
      Creer<TInstanciateurParametresDelegationAuthentification>(&TParametresDelegationEssai::DescripteurClasse()));
  // This form returns a counted interface, so no Free is needed, unlike for the blank object
  // above.
  const IPtr<IParametresDelegationAuthentification> p = avecIdentite->Instancier(kId, u"ENT"_qs, kSource);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetId(), kId);
  EXPECT_EQ(p->GetNom(), u"ENT"_qs);
  EXPECT_EQ(p->GetIdSourceIdentifiant(), kSource);
  // Compares addresses: the set must report the very meta-information that was declared, not an
  // equal copy.
  EXPECT_EQ(Interroger<IAvecMetaInfoClasse>(p)->GetMetaInfoClasse().get(), meta.get());
}

}  // namespace
}  // namespace orvane
