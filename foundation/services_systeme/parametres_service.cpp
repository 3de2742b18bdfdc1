/*
 * Builds the parameter records from which a service is registered: identifier, title, description,
 * program, arguments, dependencies and account. The base class stores what it is given, and one
 * subclass adds a fixed title. The multi-server classes instead derive the identifier, arguments
 * and title from the product version and a server key, so that several servers of one program can
 * be registered side by side. The key is checked while the base class is being constructed, so a
 * refused key raises before any record exists.
 */
#include "foundation/services_systeme/parametres_service.h"

#include "foundation/base/format.h"
#include "foundation/values/methodes_mathematiques.h"

namespace orvane {

namespace {

// The key, refused when it could break out of its double quotes.
const QString& CleControlee(const QString& cle) {
  // A double quote would end the quoted -Serveur argument early. An empty key passes, as there is
  // nothing to refuse.
  for (const QChar c : cle)
    if (c == u'"' || c.unicode() < 0x20 || c.unicode() == 0x7F) throw EArgumentException(SCleServeurInterdite);
  return cle;
}

// A version with fewer components reads as 0 there, so 7 counts as 7.0.
uint32_t Numero(const TypeVersion& version, size_t i) { return i < version.Numeros.size() ? version.Numeros[i] : 0; }

// Without an identity the version is empty, and both numbers in the identifier and title become 0.
TypeVersion VersionProduit(IInformationApplication* identite) { return identite ? identite->Version() : TypeVersion(); }

// Prefix "OvSrv", version 7.2 and a key whose checksum is 0x1234 give "OvSrv72Service1234". The
// name depends on nothing else, so changing the format or the checksum would no longer lead to
// services registered earlier.
QString IdentifiantMultiServeur(const QString& prefixe, const TypeVersion& version, const QString& cle) {
  return Format(u"%s%d%dService%x",
                {prefixe, Numero(version, 0), Numero(version, 1), TMethodesMathematique::Crc32_Old(CleControlee(cle))});
}

}  // namespace

TParametresServiceNT::TParametresServiceNT(const QString& identifiant, const QString& description,
                                           const QString& executable, const QString& parametresLigneDeCommande,
                                           const QStringList& dependances, const TypeLoginChiffre& compte,
                                           const TypeMotDePasseChiffre& motDePasse)
    : TObjetInterfacable(true),
      FIdentifiant(identifiant),
      FDescription(description),
      FExecutable(executable),
      FParametresLigneDeCommande(parametresLigneDeCommande),
      FDependances(dependances),
      FCompte(compte),
      FMotDePasse(motDePasse) {}

bool TParametresServiceNT::GetInterface(const TGUID& iid, void** objet) {
  // Answers for its own interface first and leaves the other identifiers to the base class.
  return RepondreInterfaces<IParametresServicesNT>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TParametresServiceNTStd::TParametresServiceNTStd(const QString& identifiant, const QString& titre,
                                                 const QString& description, const QString& executable,
                                                 const QString& parametresLigneDeCommande,
                                                 const QStringList& dependances, const TypeLoginChiffre& compte,
                                                 const TypeMotDePasseChiffre& motDePasse)
    : TParametresServiceNT(identifiant, description, executable, parametresLigneDeCommande, dependances, compte,
                           motDePasse),
      FTitre(titre) {}

// The key goes into the arguments as it stands, in quotes so that blanks keep it whole: key "Site
// A" gives -Serveur "Site A". The identifier holds only its checksum.
TParametresServicesNTMultiServeur::TParametresServicesNTMultiServeur(
    IInformationApplication* identite, const QString& cleServeur, const QString& prefixeIdentifiant,
    const QString& prefixeTitre, const QString& description, const QString& executable, const QStringList& dependances,
    const TypeLoginChiffre& compte, const TypeMotDePasseChiffre& motDePasse)
    : TParametresServiceNT(IdentifiantMultiServeur(prefixeIdentifiant, VersionProduit(identite), cleServeur),
                           description, executable, u" -Serveur \""_qs + cleServeur + u'"', dependances, compte,
                           motDePasse),
      FPrefixeTitre(prefixeTitre) {
  // The identity is not kept, so the numbers are copied here and the title stays in step with the
  // identifier.
  const TypeVersion version = VersionProduit(identite);
  FVersion1 = Numero(version, 0);
  FVersion2 = Numero(version, 1);
  FCrcCle = TMethodesMathematique::Crc32_Old(cleServeur);
}

QString TParametresServicesNTMultiServeur::GetTitre() {
  // With prefix "Serveur", version 7.2, suffix "A" and checksum 0x1234 the title is "Serveur 72 A
  // (1234)".
  return Format(u"%s %d%d %s (%x)", {FPrefixeTitre, FVersion1, FVersion2, GetSuffixeTitre(), FCrcCle});
}

TParametresServicesNTMultiServeurInfosXFCG::TParametresServicesNTMultiServeurInfosXFCG(
    IInformationApplication* identite, const QString& cleServeur, const QString& prefixeIdentifiant,
    const QString& prefixeTitre, const QString& description, const QString& executable, const QStringList& dependances,
    const TypeLoginChiffre& compte, const TypeMotDePasseChiffre& motDePasse, const QString& suffixeTitre)
    : TParametresServicesNTMultiServeur(identite, cleServeur, prefixeIdentifiant, prefixeTitre, description, executable,
                                        dependances, compte, motDePasse),
      FSuffixeTitre(suffixeTitre) {}

QString TParametresServicesNTMultiServeurInfosXFCG::GetTitre() {
  // Leaves out the checksum, so only the suffix tells apart the titles of two servers with the
  // same prefix and version; their identifiers still differ by the key's checksum.
  return Format(u"%s %d%d %s", {PrefixeTitre(), NumeroVersion1(), NumeroVersion2(), FSuffixeTitre});
}

}  // namespace orvane
