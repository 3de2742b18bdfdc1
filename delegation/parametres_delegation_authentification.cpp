/*
 * Holds what the parameter sets of the delegation protocols share, and carries it through two
 * stored forms: a sequence of values for a formatter, and attributes and children of an XML
 * element. A complete XML pass ends by handing the element to the attached decorations, which
 * AjouterDecoration registers and DecorationSous finds again at each pass. The instantiator
 * creates sets through the creation function in the class descriptor, either blank or with an
 * identity given through Initialiser. Spaces are stored by name, so without an accessor they are
 * neither written nor read.
 */
#include "delegation/parametres_delegation_authentification.h"

#include "foundation/base/exceptions.h"
#include "foundation/crypto/empreintes.h"
#include "serialisation/formatters/custom_formateur.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QStringList>

#include <cstring>

namespace orvane {

OV_TEXTE_RESSOURCE(SClasseParametresSansMetaInfo, "La classe %s ne déclare pas ses méta-informations");

namespace {

const QString kProtocole = QStringLiteral("Protocole");
const QString kId = QStringLiteral("Id");
const QString kNom = QStringLiteral("Nom");
const QString kIdSourceIdentifiant = QStringLiteral("IdSourceIdentifiant");
const QString kActif = QStringLiteral("Actif");
const QString kEspaces = QStringLiteral("Espaces");
const QString kModes = QStringLiteral("Modes");

// A protocol attribute this long is not looked up.
constexpr qsizetype kLongueurMaxProtocole = 256;

// The stored identifier, from the enumeration's type information; NomProtocole gives display
// names, which the XML reader does not look up.
QString IdentifiantProtocole(TypeDelegationAuthentification protocole) {
  return InfosTypeDe<TypeDelegationAuthentification>()->NomValeur(static_cast<int64_t>(protocole));
}

// The value of an enumeration identifier, without regard to case.
template <class E>
bool ValeurIdentifiant(const QString& identifiant, E& valeur) {
  // valeur is assigned only when the name is found, so a caller may pass an uninitialised variable
  // but must test the result before using it.
  int64_t v = 0;
  if (!InfosTypeDe<E>()->ValeurDeNom(identifiant, v)) return false;
  valeur = static_cast<E>(v);
  return true;
}

}  // namespace

QString NomProtocole(TypeDelegationAuthentification delegation) {
  switch (delegation) {
    case TypeDelegationAuthentification::daCAS: return QStringLiteral("CAS");
    case TypeDelegationAuthentification::daWsFed: return QStringLiteral("Ws-Federation");
    case TypeDelegationAuthentification::daEduConnect: return QStringLiteral("EduConnect");
    case TypeDelegationAuthentification::daSAML: return QStringLiteral("SAML2");
    case TypeDelegationAuthentification::daAucune: break;
  }
  return {};
}

// --- TParametresDelegationAuthentification ---

TParametresDelegationAuthentification::TParametresDelegationAuthentification(
    bool liberationAuto, TypeDelegationAuthentification protocole, IAccesseurEspacesModesDeLogin* accesseurEspaces)
    : TObjetInterfacableExtensible(liberationAuto), FAccesseurEspaces(accesseurEspaces), FProtocole(protocole) {}

// The null creation function makes CreerParametres answer nullptr for this class. The descriptor
// is static because instantiators keep a pointer to the one they are given.
const TDescripteurClasseParametresDelegation& TParametresDelegationAuthentification::DescripteurClasse() {
  static constexpr TDescripteurClasseParametresDelegation descripteur{
      {ClasseDe<TParametresDelegationAuthentification>(), "TPARAMETRESDELEGATIONAUTHENTIFICATION",
       &DescripteurDe<TObjetInterfacableExtensible>, &TParametresDelegationAuthentification::DeclarerInstanciateurs},
      nullptr};
  return descripteur;
}

void TParametresDelegationAuthentification::DeclarerInstanciateurs(IMetaInfoClasse* /*metaInfoClasse*/) {}

IPtr<IMetaInfoClasse> TParametresDelegationAuthentification::DeclarerMetaInfoClasse() {
  // The leading :: is needed: inside the class the plain name finds this static method, which
  // takes no argument, instead of the namespace function.
  return ::orvane::DeclarerMetaInfoClasse(DescripteurClasse());
}

// DescripteurClasseObjet is virtual, so a derived class that does not declare its own descriptor
// answers with its parent's. Comparing with ClassType() catches that and raises instead of
// returning the parent's meta-information.
IPtr<IMetaInfoClasse> TParametresDelegationAuthentification::GetMetaInfoClasse() {
  const TDescripteurClasseParametresDelegation& classe = DescripteurClasseObjet();
  if (!classe.EstDeClasse(ClassType())) throw Exception(SClasseParametresSansMetaInfo, {ClassName()});
  return ::orvane::DeclarerMetaInfoClasse(classe);
}

bool TParametresDelegationAuthentification::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFSTout, IAvecMetaInfoClasse, IParametresDelegationAuthentification>(this, iid, objet) ||
         TObjetInterfacableExtensible::GetInterface(iid, objet);
}

void TParametresDelegationAuthentification::Serialiser(IFormatter* formateur,
                                                       TypeClasseFormatSerialisation /*format*/) {
  formateur->GetMethodesParametrees()->Write(&FProtocole, OptionParNom, InfosTypeDe<TypeDelegationAuthentification>());
  formateur->EcrireGUID(FId);
  formateur->EcrireChaine(FNom);
  formateur->EcrireGUID(FIdSourceIdentifiant);
}

void TParametresDelegationAuthentification::Deserialiser(IFormatter* formateur,
                                                         TypeClasseFormatSerialisation /*format*/) {
  formateur->GetMethodesParametrees()->Read(&FProtocole, OptionParNom, InfosTypeDe<TypeDelegationAuthentification>());
  FId = formateur->LireGUID();
  FNom = formateur->LireChaine();
  FIdSourceIdentifiant = formateur->LireGUID();
}

void TParametresDelegationAuthentification::SerialiserDansXml(const TNoeudDom& noeud, bool complet) {
  TXMLUtils::AffecterAttribut(noeud, kProtocole, IdentifiantProtocole(FProtocole));
  TXMLUtils::AffecterAttribut(noeud, kId, FId.ToString());
  TXMLUtils::AffecterAttribut(noeud, kNom, FNom);
  if (complet) TXMLUtils::AjouterNoeudTexte(noeud, kIdSourceIdentifiant, FIdSourceIdentifiant.ToString());
  if (FActif) TXMLUtils::AffecterAttribut(noeud, kActif, QStringLiteral("true"));
  if (FAccesseurEspaces) {
    QStringList espaces;
    // An int counter lets the loop end after 255; an eight-bit one would wrap to 0 and never stop.
    for (int ordinal = 0; ordinal <= 255; ++ordinal) {
      const auto o = static_cast<TypeOrdinalEspace>(ordinal);
      if (FEspaces.Contient(o)) espaces.append(FAccesseurEspaces->GetNomEspace(o));
    }
    // The reader splits at blanks, so a space name must contain none to come back whole.
    const QString texte = espaces.join(u' ');
    if (!texte.isEmpty()) TXMLUtils::AffecterAttribut(noeud, kEspaces, texte);
  }
  QStringList modes;
  const TInfosType* infosModes = InfosTypeDe<TypeModeDeLogin>();
  for (int64_t m = infosModes->plusBasse; m <= infosModes->plusHaute; ++m)
    if (FModes.Contient(static_cast<TypeModeDeLogin>(m))) modes.append(infosModes->NomValeur(m));
  if (!modes.isEmpty()) TXMLUtils::AffecterAttribut(noeud, kModes, modes.join(u' '));
  if (!complet) return;
  // The loop runs over a copy of the list, so a decoration that attaches another while writing
  // does not disturb the iteration.
  for (const TGUID& guid : QList<TGUID>(FDecorations))
    if (IDecorationParametresDelegationAuthentification* d = DecorationSous(guid)) d->SerialiserDansXml(noeud);
}

bool TParametresDelegationAuthentification::DeserialiserDepuisXml(const TNoeudDom& noeud, int32_t version) {
  const QString protocole = TXMLUtils::ValeurAttribut(noeud, kProtocole);
  // The tests run left to right, so the lookup sees only texts of 1 to 255 characters. A complete
  // read also answers false, so the result does not tell the two outcomes apart.
  if (protocole.isEmpty() || protocole.size() >= kLongueurMaxProtocole || !ValeurIdentifiant(protocole, FProtocole)) {
    FProtocole = TypeDelegationAuthentification::daAucune;
    return false;
  }
  const TGUID id = TGUID::FromString(TXMLUtils::ValeurAttribut(noeud, kId));
  if (version == 2) {
    FIdSourceIdentifiant = id;
  } else {
    FId = id;
  }
  FNom = TXMLUtils::ValeurAttribut(noeud, kNom);
  if (version == 2) {
    // FNom must be read before this. The digest has 16 bytes, the size of a GUID, so it becomes
    // the identifier directly: the same name gives the same identifier at each read, and renaming
    // a set changes it.
    const TypeEmpreinteMd5 empreinte = EmpreinteMd5DeChaine(FNom);
    FId = TGUID::FromBytes(
        QByteArray(reinterpret_cast<const char*>(empreinte.data()), static_cast<qsizetype>(empreinte.size())));
  }
  // Below version 3 FActif keeps the value it had. From version 3 on, the source held is kept when
  // its child is absent, as in XML written without complet.
  if (version > 2) {
    const QString source = TXMLUtils::ValeurTexte(noeud, kIdSourceIdentifiant, QString());
    if (!source.isEmpty()) FIdSourceIdentifiant = TGUID::FromString(source);
    FActif = TXMLUtils::ValeurAttributBool(noeud, kActif, false);
  }
  // The sets read replace those held.
  if (FAccesseurEspaces) {
    FEspaces = TypeOrdinauxEspaces();
    for (const QString& nom : TXMLUtils::ValeurAttribut(noeud, kEspaces).split(u' ')) {
      // The try is inside the loop so that one unknown name does not lose the names after it. An
      // empty text still splits into one empty name, which also goes to the accessor.
      try {
        FEspaces.Inclure(FAccesseurEspaces->GetOrdinalEspace(nom));
      } catch (const std::exception&) {
        // A name the served product does not know is skipped.
      }
    }
  }
  FModes = TypeModesDeLogin();
  for (const QString& nom : TXMLUtils::ValeurAttribut(noeud, kModes).split(u' ')) {
    TypeModeDeLogin mode;
    if (ValeurIdentifiant(nom, mode)) FModes.Inclure(mode);
  }
  for (const TGUID& guid : QList<TGUID>(FDecorations))
    if (IDecorationParametresDelegationAuthentification* d = DecorationSous(guid)) d->DeserialiserDepuisXml(noeud);
  return false;
}

bool TParametresDelegationAuthentification::VerifierMemesParametres(IParametresDelegationAuthentification* autreParam) {
  const TypeDelegationAuthentification autre = autreParam->GetProtocole();
  if (autre != FProtocole)
    throw Exception(SProtocoleIncorrect, {IdentifiantProtocole(FProtocole), IdentifiantProtocole(autre)});
  return true;
}

bool TParametresDelegationAuthentification::ConcerneMemeServeur(IParametresDelegationAuthentification* autre) {
  return autre->GetProtocole() == FProtocole;
}

void TParametresDelegationAuthentification::Initialiser(const TGUID& id, const QString& nom,
                                                        const TGUID& idSourceIdentifiant) {
  FId = id;
  FNom = nom;
  FIdSourceIdentifiant = idSourceIdentifiant;
}

void TParametresDelegationAuthentification::AjouterDecoration(const TGUID& guid, IInterface* decorationParam) {
  const IPtr<IAvecConteneur> decoration = Interroger<IAvecConteneur>(decorationParam);
  if (!decoration) return;
  // Its interface of guid, taken before the store delegates its queries here.
  void* interface = nullptr;
  if (decoration->QueryInterface(guid, &interface) == S_OK && interface) {
    // QueryInterface counted a reference; it is given back at once because decoration still holds
    // the object, and the store owns it afterwards. The raw pointers in FAttachees are therefore
    // valid only as long as the store keeps the object.
    decoration->_Release();
    if (AjouterExtension(guid, decoration.get()))
      FAttachees.emplace(
          guid, TypeDecorationAttachee{interface, dynamic_cast<IDecorationParametresDelegationAuthentification*>(
                                                      static_cast<IAvecConteneur*>(decoration.get()))});
  }
  // The GUID is listed even when the store did not take the object; DecorationSous looks at each
  // pass for what answers under it, and the XML loops skip a nil.
  if (!FDecorations.contains(guid)) FDecorations.append(guid);
}

IDecorationParametresDelegationAuthentification* TParametresDelegationAuthentification::DecorationSous(
    const TGUID& guid) {
  void* repondu = nullptr;
  if (!GetInterface(guid, &repondu) || !repondu) return nullptr;
  // The answer counts on this object, attached decorations included; the
  // caller's own reference keeps it alive.
  TObjetInterfacable::_Release();
  // The pointer comparison tells whether the answer came from the attached object or from an
  // interface of the set itself. A void* cannot be cast dynamically, so the decoration interface
  // was stored at attachment.
  const auto it = FAttachees.find(guid);
  if (it != FAttachees.end() && it->second.interface == repondu) return it->second.decoration;
  return dynamic_cast<IDecorationParametresDelegationAuthentification*>(static_cast<TObject*>(this));
}

// --- TInstanciateurParametresDelegationAuthentification ---

TInstanciateurParametresDelegationAuthentification::TInstanciateurParametresDelegationAuthentification(
    const TDescripteurClasseParametresDelegation* classe)
    : TCustomInstanciateur(classe), FClasse(classe) {}

TParametresDelegationAuthentification* TInstanciateurParametresDelegationAuthentification::CreerParametres(
    bool liberationAuto, IAccesseurEspacesModesDeLogin* accesseur) {
  return FClasse->creer ? FClasse->creer(liberationAuto, accesseur) : nullptr;
}

// With false the set is not freed on its last release, since the caller owns it as a plain object.
TObject* TInstanciateurParametresDelegationAuthentification::Instancier() { return CreerParametres(false, nullptr); }

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationAuthentification::Instancier(
    const TGUID& idParametres, const QString& nom, const TGUID& idSourceIdentifiant) {
  TParametresDelegationAuthentification* parametres = CreerParametres(true, FAccesseurEspaces.get());
  if (!parametres) return nullptr;
  // A counted pointer holds the set before Initialiser runs, so it is released if that call
  // raises; the true passed at creation makes the last release free it.
  IPtr<IParametresDelegationAuthentification> resultat(parametres);
  resultat->Initialiser(idParametres, nom, idSourceIdentifiant);
  return resultat;
}

bool TInstanciateurParametresDelegationAuthentification::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurParametresDelegationAuthentification>(this, iid, objet) ||
         TCustomInstanciateur::GetInterface(iid, objet);
}

}  // namespace orvane
