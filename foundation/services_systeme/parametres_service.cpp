#include "foundation/services_systeme/parametres_service.h"

#include "foundation/base/format.h"
#include "foundation/values/methodes_mathematiques.h"

namespace orvane {

namespace {

// The key, refused when it could break out of its double quotes.
const QString& CleControlee(const QString& cle) {
  for (const QChar c : cle)
    if (c == u'"' || c.unicode() < 0x20 || c.unicode() == 0x7F) throw EArgumentException(SCleServeurInterdite);
  return cle;
}

uint32_t Numero(const TypeVersion& version, size_t i) { return i < version.Numeros.size() ? version.Numeros[i] : 0; }

TypeVersion VersionProduit(IInformationApplication* identite) { return identite ? identite->Version() : TypeVersion(); }

QString IdentifiantMultiServeur(const QString& prefixe, const TypeVersion& version, const QString& cle) {
  return Format(u"%s%d%dService%x",
                {prefixe, Numero(version, 0), Numero(version, 1), TMethodesMathematique::Crc32_Old(CleControlee(cle))});
}

}  // namespace

TParametresServiceNT::TParametresServiceNT(const QString& AIdentifiant, const QString& ADescription,
                                           const QString& AExecutable, const QString& AParametresLigneDeCommande,
                                           const QStringList& ADependances, const TypeLoginChiffre& ACompte,
                                           const TypeMotDePasseChiffre& AMotDePasse)
    : TObjetInterfacable(true),
      FIdentifiant(AIdentifiant),
      FDescription(ADescription),
      FExecutable(AExecutable),
      FParametresLigneDeCommande(AParametresLigneDeCommande),
      FDependances(ADependances),
      FCompte(ACompte),
      FMotDePasse(AMotDePasse) {}

bool TParametresServiceNT::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IParametresServicesNT>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TParametresServiceNTStd::TParametresServiceNTStd(const QString& AIdentifiant, const QString& ATitre,
                                                 const QString& ADescription, const QString& AExecutable,
                                                 const QString& AParametresLigneDeCommande,
                                                 const QStringList& ADependances, const TypeLoginChiffre& ACompte,
                                                 const TypeMotDePasseChiffre& AMotDePasse)
    : TParametresServiceNT(AIdentifiant, ADescription, AExecutable, AParametresLigneDeCommande, ADependances, ACompte,
                           AMotDePasse),
      FTitre(ATitre) {}

TParametresServicesNTMultiServeur::TParametresServicesNTMultiServeur(
    IInformationApplication* AIdentite, const QString& ACleServeur, const QString& APrefixeIdentifiant,
    const QString& APrefixeTitre, const QString& ADescription, const QString& AExecutable,
    const QStringList& ADependances, const TypeLoginChiffre& ACompte, const TypeMotDePasseChiffre& AMotDePasse)
    : TParametresServiceNT(IdentifiantMultiServeur(APrefixeIdentifiant, VersionProduit(AIdentite), ACleServeur),
                           ADescription, AExecutable, u" -Serveur \""_qs + ACleServeur + u'"', ADependances, ACompte,
                           AMotDePasse),
      FPrefixeTitre(APrefixeTitre) {
  const TypeVersion version = VersionProduit(AIdentite);
  FVersion1 = Numero(version, 0);
  FVersion2 = Numero(version, 1);
  FCrcCle = TMethodesMathematique::Crc32_Old(ACleServeur);
}

QString TParametresServicesNTMultiServeur::GetTitre() {
  return Format(u"%s %d%d %s (%x)", {FPrefixeTitre, FVersion1, FVersion2, GetSuffixeTitre(), FCrcCle});
}

TParametresServicesNTMultiServeurInfosXFCG::TParametresServicesNTMultiServeurInfosXFCG(
    IInformationApplication* AIdentite, const QString& ACleServeur, const QString& APrefixeIdentifiant,
    const QString& APrefixeTitre, const QString& ADescription, const QString& AExecutable,
    const QStringList& ADependances, const TypeLoginChiffre& ACompte, const TypeMotDePasseChiffre& AMotDePasse,
    const QString& ASuffixeTitre)
    : TParametresServicesNTMultiServeur(AIdentite, ACleServeur, APrefixeIdentifiant, APrefixeTitre, ADescription,
                                        AExecutable, ADependances, ACompte, AMotDePasse),
      FSuffixeTitre(ASuffixeTitre) {}

QString TParametresServicesNTMultiServeurInfosXFCG::GetTitre() {
  return Format(u"%s %d%d %s", {PrefixeTitre(), NumeroVersion1(), NumeroVersion2(), FSuffixeTitre});
}

}  // namespace orvane
