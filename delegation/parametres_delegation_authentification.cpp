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

QString IdentifiantProtocole(TypeDelegationAuthentification protocole) {
  return InfosTypeDe<TypeDelegationAuthentification>()->NomValeur(static_cast<int64_t>(protocole));
}

// The value of an enumeration identifier, without regard to case.
template <class E>
bool ValeurIdentifiant(const QString& identifiant, E& valeur) {
  int64_t v = 0;
  if (!InfosTypeDe<E>()->ValeurDeNom(identifiant, v)) return false;
  valeur = static_cast<E>(v);
  return true;
}

}  // namespace

QString NomProtocole(TypeDelegationAuthentification ADelegation) {
  switch (ADelegation) {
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
    bool liberationAuto, TypeDelegationAuthentification AProtocole, IAccesseurEspacesModesDeLogin* AAccesseurEspaces)
    : TObjetInterfacableExtensible(liberationAuto), FAccesseurEspaces(AAccesseurEspaces), FProtocole(AProtocole) {}

const TDescripteurClasseParametresDelegation& TParametresDelegationAuthentification::DescripteurClasse() {
  static constexpr TDescripteurClasseParametresDelegation descripteur{
      {ClasseDe<TParametresDelegationAuthentification>(), "TPARAMETRESDELEGATIONAUTHENTIFICATION",
       &DescripteurDe<TObjetInterfacableExtensible>, &TParametresDelegationAuthentification::DeclarerInstanciateurs},
      nullptr};
  return descripteur;
}

void TParametresDelegationAuthentification::DeclarerInstanciateurs(IMetaInfoClasse* /*AMetaInfoClasse*/) {}

IPtr<IMetaInfoClasse> TParametresDelegationAuthentification::DeclarerMetaInfoClasse() {
  return ::orvane::DeclarerMetaInfoClasse(DescripteurClasse());
}

IPtr<IMetaInfoClasse> TParametresDelegationAuthentification::GetMetaInfoClasse() {
  const TDescripteurClasseParametresDelegation& classe = DescripteurClasseObjet();
  if (!classe.EstDeClasse(ClassType())) throw Exception(SClasseParametresSansMetaInfo, {ClassName()});
  return ::orvane::DeclarerMetaInfoClasse(classe);
}

bool TParametresDelegationAuthentification::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFSTout, IAvecMetaInfoClasse, IParametresDelegationAuthentification>(this, iid, objet) ||
         TObjetInterfacableExtensible::GetInterface(iid, objet);
}

void TParametresDelegationAuthentification::Serialiser(IFormatter* AFormateur,
                                                       TypeClasseFormatSerialisation /*AFormat*/) {
  AFormateur->GetMethodesParametrees()->Write(&FProtocole, OptionParNom, InfosTypeDe<TypeDelegationAuthentification>());
  AFormateur->EcrireGUID(FId);
  AFormateur->EcrireChaine(FNom);
  AFormateur->EcrireGUID(FIdSourceIdentifiant);
}

void TParametresDelegationAuthentification::Deserialiser(IFormatter* AFormateur,
                                                         TypeClasseFormatSerialisation /*AFormat*/) {
  AFormateur->GetMethodesParametrees()->Read(&FProtocole, OptionParNom, InfosTypeDe<TypeDelegationAuthentification>());
  FId = AFormateur->LireGUID();
  FNom = AFormateur->LireChaine();
  FIdSourceIdentifiant = AFormateur->LireGUID();
}

void TParametresDelegationAuthentification::SerialiserDansXml(const TNoeudDom& ANoeud, bool AComplet) {
  TXMLUtils::AffecterAttribut(ANoeud, kProtocole, IdentifiantProtocole(FProtocole));
  TXMLUtils::AffecterAttribut(ANoeud, kId, FId.ToString());
  TXMLUtils::AffecterAttribut(ANoeud, kNom, FNom);
  if (AComplet) TXMLUtils::AjouterNoeudTexte(ANoeud, kIdSourceIdentifiant, FIdSourceIdentifiant.ToString());
  if (FActif) TXMLUtils::AffecterAttribut(ANoeud, kActif, QStringLiteral("true"));
  if (FAccesseurEspaces) {
    QStringList espaces;
    for (int ordinal = 0; ordinal <= 255; ++ordinal) {
      const auto o = static_cast<TypeOrdinalEspace>(ordinal);
      if (FEspaces.Contient(o)) espaces.append(FAccesseurEspaces->GetNomEspace(o));
    }
    const QString texte = espaces.join(u' ');
    if (!texte.isEmpty()) TXMLUtils::AffecterAttribut(ANoeud, kEspaces, texte);
  }
  QStringList modes;
  const TInfosType* infosModes = InfosTypeDe<TypeModeDeLogin>();
  for (int64_t m = infosModes->plusBasse; m <= infosModes->plusHaute; ++m)
    if (FModes.Contient(static_cast<TypeModeDeLogin>(m))) modes.append(infosModes->NomValeur(m));
  if (!modes.isEmpty()) TXMLUtils::AffecterAttribut(ANoeud, kModes, modes.join(u' '));
  if (!AComplet) return;
  for (const TGUID& guid : QList<TGUID>(FDecorations))
    if (IDecorationParametresDelegationAuthentification* d = DecorationSous(guid)) d->SerialiserDansXml(ANoeud);
}

bool TParametresDelegationAuthentification::DeserialiserDepuisXml(const TNoeudDom& ANoeud, int32_t AVersion) {
  const QString protocole = TXMLUtils::ValeurAttribut(ANoeud, kProtocole);
  if (protocole.isEmpty() || protocole.size() >= kLongueurMaxProtocole || !ValeurIdentifiant(protocole, FProtocole)) {
    FProtocole = TypeDelegationAuthentification::daAucune;
    return false;
  }
  const TGUID id = TGUID::FromString(TXMLUtils::ValeurAttribut(ANoeud, kId));
  if (AVersion == 2) {
    FIdSourceIdentifiant = id;
  } else {
    FId = id;
  }
  FNom = TXMLUtils::ValeurAttribut(ANoeud, kNom);
  if (AVersion == 2) {
    const TypeEmpreinteMd5 empreinte = EmpreinteMd5DeChaine(FNom);
    FId = TGUID::FromBytes(
        QByteArray(reinterpret_cast<const char*>(empreinte.data()), static_cast<qsizetype>(empreinte.size())));
  }
  if (AVersion > 2) {
    const QString source = TXMLUtils::ValeurTexte(ANoeud, kIdSourceIdentifiant, QString());
    if (!source.isEmpty()) FIdSourceIdentifiant = TGUID::FromString(source);
    FActif = TXMLUtils::ValeurAttributBool(ANoeud, kActif, false);
  }
  // The sets read replace those held.
  if (FAccesseurEspaces) {
    FEspaces = TypeOrdinauxEspaces();
    for (const QString& nom : TXMLUtils::ValeurAttribut(ANoeud, kEspaces).split(u' ')) {
      try {
        FEspaces.Inclure(FAccesseurEspaces->GetOrdinalEspace(nom));
      } catch (const std::exception&) {
        // A name the served product does not know is skipped.
      }
    }
  }
  FModes = TypeModesDeLogin();
  for (const QString& nom : TXMLUtils::ValeurAttribut(ANoeud, kModes).split(u' ')) {
    TypeModeDeLogin mode;
    if (ValeurIdentifiant(nom, mode)) FModes.Inclure(mode);
  }
  for (const TGUID& guid : QList<TGUID>(FDecorations))
    if (IDecorationParametresDelegationAuthentification* d = DecorationSous(guid)) d->DeserialiserDepuisXml(ANoeud);
  return false;
}

bool TParametresDelegationAuthentification::VerifierMemesParametres(IParametresDelegationAuthentification* AAutre) {
  const TypeDelegationAuthentification autre = AAutre->GetProtocole();
  if (autre != FProtocole)
    throw Exception(SProtocoleIncorrect, {IdentifiantProtocole(FProtocole), IdentifiantProtocole(autre)});
  return true;
}

bool TParametresDelegationAuthentification::ConcerneMemeServeur(IParametresDelegationAuthentification* AAutre) {
  return AAutre->GetProtocole() == FProtocole;
}

void TParametresDelegationAuthentification::Initialiser(const TGUID& AId, const QString& ANom,
                                                        const TGUID& AIdSourceIdentifiant) {
  FId = AId;
  FNom = ANom;
  FIdSourceIdentifiant = AIdSourceIdentifiant;
}

void TParametresDelegationAuthentification::AjouterDecoration(const TGUID& AGuid, IInterface* ADecoration) {
  const IPtr<IAvecConteneur> decoration = Interroger<IAvecConteneur>(ADecoration);
  if (!decoration) return;
  // Its interface of AGuid, taken before the store delegates its queries here.
  void* interface = nullptr;
  if (decoration->QueryInterface(AGuid, &interface) == S_OK && interface) {
    decoration->_Release();
    if (AjouterExtension(AGuid, decoration.get()))
      FAttachees.emplace(
          AGuid, TypeDecorationAttachee{interface, dynamic_cast<IDecorationParametresDelegationAuthentification*>(
                                                       static_cast<IAvecConteneur*>(decoration.get()))});
  }
  if (!FDecorations.contains(AGuid)) FDecorations.append(AGuid);
}

IDecorationParametresDelegationAuthentification* TParametresDelegationAuthentification::DecorationSous(
    const TGUID& AGuid) {
  void* repondu = nullptr;
  if (!GetInterface(AGuid, &repondu) || !repondu) return nullptr;
  // The answer counts on this object, attached decorations included; the
  // caller's own reference keeps it alive.
  TObjetInterfacable::_Release();
  const auto it = FAttachees.find(AGuid);
  if (it != FAttachees.end() && it->second.interface == repondu) return it->second.decoration;
  return dynamic_cast<IDecorationParametresDelegationAuthentification*>(static_cast<TObject*>(this));
}

// --- TInstanciateurParametresDelegationAuthentification ---

TInstanciateurParametresDelegationAuthentification::TInstanciateurParametresDelegationAuthentification(
    const TDescripteurClasseParametresDelegation* AClasse)
    : TCustomInstanciateur(AClasse), FClasse(AClasse) {}

TParametresDelegationAuthentification* TInstanciateurParametresDelegationAuthentification::CreerParametres(
    bool liberationAuto, IAccesseurEspacesModesDeLogin* AAccesseur) {
  return FClasse->creer ? FClasse->creer(liberationAuto, AAccesseur) : nullptr;
}

TObject* TInstanciateurParametresDelegationAuthentification::Instancier() { return CreerParametres(false, nullptr); }

IPtr<IParametresDelegationAuthentification> TInstanciateurParametresDelegationAuthentification::Instancier(
    const TGUID& AIdParametres, const QString& ANom, const TGUID& AIdSourceIdentifiant) {
  TParametresDelegationAuthentification* parametres = CreerParametres(true, FAccesseurEspaces.get());
  if (!parametres) return nullptr;
  IPtr<IParametresDelegationAuthentification> resultat(parametres);
  resultat->Initialiser(AIdParametres, ANom, AIdSourceIdentifiant);
  return resultat;
}

bool TInstanciateurParametresDelegationAuthentification::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurParametresDelegationAuthentification>(this, iid, objet) ||
         TCustomInstanciateur::GetInterface(iid, objet);
}

}  // namespace orvane
