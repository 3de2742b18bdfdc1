#include "update/evenements_maj.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/texte_en_entier.h"
#include "serialisation/xml/exception_dom.h"

#include <array>
#include <cmath>
#include <span>
#include <type_traits>
#include <variant>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SEvenementNouvelleVersion, "%1:s – La nouvelle version %0:s est disponible.");
OV_TEXTE_RESSOURCE(SEvenementServeurOccupe,
                   "%s : Serveur surchargé - Le téléchargement a été différé car il n'est pas prioritaire.");
OV_TEXTE_RESSOURCE(SEvenementFinInstallation, "%0:s – Mise à jour réussie dans : %1:s.");
OV_TEXTE_RESSOURCE(SEvenementStopNT, "Arrêt du service Windows : %s.");
OV_TEXTE_RESSOURCE(SEvenementRelanProc, "Relancement du processus %s.");
OV_TEXTE_RESSOURCE(SEvenementPathProcessus, "%s – Impossible de faire un open process.");
OV_TEXTE_RESSOURCE(SEvenementFichierNonSigne, "%s : Le fichier reçu n'est pas correctement signé.");
OV_TEXTE_RESSOURCE(
    SEvenementInstChang,
    "%s – Installation annulée : lors de la demande d'installation le produit n'était pas dans la version actuelle.");
OV_TEXTE_RESSOURCE(SEvenementKillProc, "%s – Arrêt du processus suite à un échec de fermeture.");
OV_TEXTE_RESSOURCE(SEvenementEchecKillProc, "%s – L'arrêt du processus a échoué : %d.");
OV_TEXTE_RESSOURCE(SEvenementDebutInst, "%s – Installation de la mise à jour dans : %s.");
OV_TEXTE_RESSOURCE(SEvenementArretApp, "%s – Demande d'arrêt de l'application.");
OV_TEXTE_RESSOURCE(SEvenementErrImp, "Erreur lors de l'installation : Erreur %d.");
OV_TEXTE_RESSOURCE(SEvenementErrPre, "Erreur du programme d'installation : %s.");
OV_TEXTE_RESSOURCE(SEvenementTimeOut, "L'installation a échoué : délai dépassé.");
OV_TEXTE_RESSOURCE(SEvenementEnreProd, "%s – Mise à jour automatique : premier référencement.");
OV_TEXTE_RESSOURCE(SEvenementErrConnex, "%s – Impossible de communiquer avec la mise à jour automatique.");
OV_TEXTE_RESSOURCE(SEvenementErrNamedPipeMess, "Erreur de communication : %s.");
OV_TEXTE_RESSOURCE(SEvenementErrNamedPipe, "%0:s - processus : %1:s.");
OV_TEXTE_RESSOURCE(SEvenementMeillVers, "%s – Vérification de la version disponible : version %s.");
OV_TEXTE_RESSOURCE(SEvenementTraceInfo, "Le produit %s a interrogé le serveur de téléchargement. La réponse est : %s.");
OV_TEXTE_RESSOURCE(SEvenementVersionExacte, "%s – La version %s a été trouvée.");
OV_TEXTE_RESSOURCE(SEvenementFinTele, "%s – Téléchargement de la mise à jour réussi.");
OV_TEXTE_RESSOURCE(SEvenementDebTel, "%0:s – Démarrage du téléchargement de la mise à jour (%1:s).");
OV_TEXTE_RESSOURCE(SEvenementClean, "Suppression de l'installation : %s.");
OV_TEXTE_RESSOURCE(SEvenementErrTele, "%s – Echec du téléchargement de la mise à jour : %s.");
OV_TEXTE_RESSOURCE(SEvenementPertInter, "Pas de connexion internet.");
OV_TEXTE_RESSOURCE(SEvenementErrHttp, "Erreur Téléchargement. Erreur http %s.");
OV_TEXTE_RESSOURCE(SEvenementErrConnecWinHttp, "Connexion internet impossible. Erreur http %d.");
OV_TEXTE_RESSOURCE(SEvenementErrConnecWinHttpV2, "Connexion internet impossible. Erreur http \"%s\"");
OV_TEXTE_RESSOURCE(SEvenementErrSoapServeur, "%s – Erreur SOAP : %s.");
OV_TEXTE_RESSOURCE(SEvenementInterOK, "Connexion internet établie.");
OV_TEXTE_RESSOURCE(SEvenementChangProx, "Modification des paramètres de proxy http.");
OV_TEXTE_RESSOURCE(SEvenementDemarrage, "Démarrage de Mise à jour automatique.");
OV_TEXTE_RESSOURCE(SEvenementEnreNouvInstProd, "%s – Mise à jour automatique : nouveau référencement.");
OV_TEXTE_RESSOURCE(SEvenementEnreMajProd, "%s – Mise à jour automatique : mise à jour du référencement.");
OV_TEXTE_RESSOURCE(SEvenementEffacTele, "Le fichier d'installation suivant a été supprimé : %s.");
OV_TEXTE_RESSOURCE(SEvenementFermeture, "Fermeture du service de mise à jour.");
OV_TEXTE_RESSOURCE(SEvenementDemInst, "%0:s – Demande d'installation via le produit %1:s.");
OV_TEXTE_RESSOURCE(SEvenementDemInstReEntrante,
                   "%0:s – Annulation demande d'installation via le produit %1:s (installation déjà en cours).");
OV_TEXTE_RESSOURCE(SEvenementDossierInaccessible,
                   "Le produit %0:s ne peut pas être mis à jour car le service de mise à jour ne parvient pas à écrire "
                   "dans le dossier %1:s.");
OV_TEXTE_RESSOURCE(SEvenementRefusArret, "%s - Refus d'installation pour raisons produits : %s dans le chemin %s");
OV_TEXTE_RESSOURCE(SEvenementErreurTeleIna, "Erreur inattendue lors du téléchargement de %s. Message d'erreur : %s");
OV_TEXTE_RESSOURCE(SEvenementErrInstCreatProc, "Erreur lors de la création du processus de l'installation : %d.");
OV_TEXTE_RESSOURCE(SEvenementTypeMimeInvalid, "%s – Type MIME Invalide : %s  - Contenu de la réponse : %s");
OV_TEXTE_RESSOURCE(
    SEvenementPlaceDisponibleInsuffisante,
    "%s : Téléchargement annulé - La place disponible sur le lecteur %s est insuffisante (%d Mo restant)");
OV_TEXTE_RESSOURCE(SEvenementRangeAbsent, "Téléchargement par range impossible, le header Content-Range est absent");
OV_TEXTE_RESSOURCE(SEvenementRelServNTEtat, "Relancement du service Windows %s : %s");
OV_TEXTE_RESSOURCE(SEvenementRelServNTRaison, "Relancement du service Windows %s impossible (raison %d)");
OV_TEXTE_RESSOURCE(SEvenementRelServNTEchec, "Echec du relancement du service Windows %s (%s)");
OV_TEXTE_RESSOURCE(SEvenementEchecServiceNT, "Echec de l'arrêt du service Windows %s : %s");
OV_TEXTE_RESSOURCE(SEvenementOperationReussie, "Opération effectuée avec succès");
OV_TEXTE_RESSOURCE(SEvenementRaisonInconnue, "raison inconnue");
OV_TEXTE_RESSOURCE(SEvenementOperationTarde, "L'opération tarde à être effectuée.");
OV_TEXTE_RESSOURCE(SEvenementDesactivationMaj, "%s – Désactivation de la mise à jour automatique.");
OV_TEXTE_RESSOURCE(SEvenementActivationMaj, "%s – Activation de la mise à jour automatique.");
OV_TEXTE_RESSOURCE(SEvenementActivationMajSilencieuse, "%s – Activation de la mise à jour silencieuse à %d:%s.");
OV_TEXTE_RESSOURCE(SEvenementLangueReussie, "Téléchargement réussi de %s vers %s");
OV_TEXTE_RESSOURCE(SEvenementLangueEchecCode, "Echec téléchargement de %s. Message d'erreur : %s (code %s)");
OV_TEXTE_RESSOURCE(SEvenementLangueEchec, "Echec téléchargement de %s. Message d'erreur : %s");
OV_TEXTE_RESSOURCE(SEvenementLangueErreur,
                   "Erreur inattendue lors du téléchargement de langues supplémentaires. Message d'erreur : %s");
OV_TEXTE_RESSOURCE(SEvenementCacheEchec, "Echec étape %0:d utilisation du cache téléchargement de %1:s (%2:s)");
OV_TEXTE_RESSOURCE(SEvenementCacheReussi, "Réussite utilisation du cache téléchargement de %0:s");
OV_TEXTE_RESSOURCE(SEvenementMajeureEchec, "Echec installation %0:s (%1:s)");
OV_TEXTE_RESSOURCE(SEvenementMajeureSucces, "Succès installation de %0:s (%1:s)");
OV_TEXTE_RESSOURCE(SEvenementMajeureDemande, "Demande d'installation de la nouvelle version majeure %0:s");
OV_TEXTE_RESSOURCE(SEvenementCardinalIncorrect, "'%s' n'est pas une valeur entière non signée correcte");
OV_TEXTE_RESSOURCE(SEvenementBooleenIncorrect, "'%s' n'est pas une valeur booléenne correcte");

using TypeStatutEchecArret = TEvenementEchecServiceNT::TypeStatutEchecArretServiceWindows;

// A uint32 field that reads any unreadable text as 0.
template <class T>
struct TypeCardinalTolerant {
  uint32_t T::*champ;
};

// One attribute of an event class: its name and its field.
template <class T>
struct TypeAttributEvenement {
  const char16_t* nom;
  std::variant<QString T::*, int32_t T::*, uint32_t T::*, bool T::*, TypeCardinalTolerant<T>,
               TypeStatutRelancementServiceWindows T::*, TypeStatutEchecArret T::*>
      champ;
};

// The names of an enumeration's values, in order.
template <class E>
std::span<const char16_t* const> NomsValeurs();

template <>
std::span<const char16_t* const> NomsValeurs<TypeStatutRelancementServiceWindows>() {
  static constexpr std::array<const char16_t*, 4> noms = {u"SRSW_Succes", u"SRSW_Echec", u"SRSW_Exception",
                                                          u"SRSW_DemarrageLongEnCours"};
  return noms;
}

template <>
std::span<const char16_t* const> NomsValeurs<TypeStatutEchecArret>() {
  static constexpr std::array<const char16_t*, 3> noms = {u"SEASW_Echec", u"SEASW_Exception",
                                                          u"SEASW_ArretLongEnCours"};
  return noms;
}

// Decimal digits only, within 32 bits.
bool EssayerTexteEnCardinal32(const QString& texte, uint32_t& valeur) {
  if (texte.isEmpty()) return false;
  uint64_t v = 0;
  for (const QChar c : texte) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + static_cast<uint64_t>(c.unicode() - u'0');
    if (v > UINT32_MAX) return false;
  }
  valeur = static_cast<uint32_t>(v);
  return true;
}

uint32_t TexteEnCardinal32(const QString& texte) {
  uint32_t valeur = 0;
  if (!EssayerTexteEnCardinal32(texte, valeur)) throw EConvertError(SEvenementCardinalIncorrect, {texte});
  return valeur;
}

// "True" or "False" in any case, or a number: 0 is false.
bool TexteEnBooleen(const QString& texte) {
  if (texte.compare(u"true"_qs, Qt::CaseInsensitive) == 0) return true;
  if (texte.compare(u"false"_qs, Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double nombre = texte.toDouble(&ok);
  if (!ok || !std::isfinite(nombre)) throw EConvertError(SEvenementBooleenIncorrect, {texte});
  return nombre != 0;
}

template <class E>
QString NomValeur(E valeur) {
  const std::span<const char16_t* const> noms = NomsValeurs<E>();
  const auto rang = static_cast<size_t>(static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(valeur));
  return rang < noms.size() ? QString::fromUtf16(noms[rang]) : QString();
}

// The value of that name; past the last value when none bears it.
template <class E>
E ValeurDeNom(const QString& nom) {
  const std::span<const char16_t* const> noms = NomsValeurs<E>();
  size_t rang = 0;
  while (rang < noms.size() && nom.compare(QString::fromUtf16(noms[rang]), Qt::CaseInsensitive) != 0) ++rang;
  return static_cast<E>(rang);
}

template <class T, class C>
QString TexteChamp(const T& objet, C champ) {
  if constexpr (std::is_same_v<C, TypeCardinalTolerant<T>>) {
    return QString::number(objet.*champ.champ);
  } else {
    const auto& valeur = objet.*champ;
    using V = std::remove_cvref_t<decltype(valeur)>;
    if constexpr (std::is_same_v<V, QString>)
      return valeur;
    else if constexpr (std::is_same_v<V, bool>)
      return valeur ? u"True"_qs : u"False"_qs;
    else if constexpr (std::is_enum_v<V>)
      return NomValeur(valeur);
    else
      return QString::number(valeur);
  }
}

template <class T, class C>
void LireChamp(T& objet, C champ, const QString& texte) {
  if constexpr (std::is_same_v<C, TypeCardinalTolerant<T>>) {
    uint32_t valeur = 0;
    objet.*champ.champ = EssayerTexteEnCardinal32(texte, valeur) ? valeur : 0;
  } else {
    auto& valeur = objet.*champ;
    using V = std::remove_cvref_t<decltype(valeur)>;
    if constexpr (std::is_same_v<V, QString>)
      valeur = texte;
    else if constexpr (std::is_same_v<V, bool>)
      valeur = TexteEnBooleen(texte);
    else if constexpr (std::is_enum_v<V>)
      valeur = ValeurDeNom<V>(texte);
    else if constexpr (std::is_same_v<V, int32_t>)
      valeur = TexteEnEntier32(texte);
    else
      valeur = TexteEnCardinal32(texte);
  }
}

template <class T>
void EcrireAttributs(const TNoeudDom& element, const T& objet, std::span<const TypeAttributEvenement<T>> attributs) {
  for (const TypeAttributEvenement<T>& a : attributs) {
    const QString texte = std::visit([&](auto champ) { return TexteChamp(objet, champ); }, a.champ);
    VerifierDom(element.setAttribute(QString::fromUtf16(a.nom), texte));
  }
}

// In order; the first value that does not convert stops the reading.
template <class T>
void LireAttributs(const TNoeudDom& element, T& objet, std::span<const TypeAttributEvenement<T>> attributs) {
  for (const TypeAttributEvenement<T>& a : attributs) {
    const QString texte = element.getAttribute(QString::fromUtf16(a.nom));
    std::visit([&](auto champ) { LireChamp(objet, champ, texte); }, a.champ);
  }
}

// The minutes of a time of day on two digits.
QString DeuxChiffres(uint32_t minutes) {
  return minutes < 10 ? u"0"_qs + QString::number(minutes) : QString::number(minutes);
}

}  // namespace

// The attributes of a class, in the order in which it writes and reads them.
#define OV_ATTRIBUTS_EVENEMENT(Classe, ...)                                 \
  void Classe::SerialiserDansNoeud(const TNoeudDom& element) {              \
    static const TypeAttributEvenement<Classe> attributs[] = {__VA_ARGS__}; \
    EcrireAttributs<Classe>(element, *this, attributs);                     \
  }                                                                         \
  void Classe::DeserialiserDepuisNoeud(const TNoeudDom& element) {          \
    static const TypeAttributEvenement<Classe> attributs[] = {__VA_ARGS__}; \
    LireAttributs<Classe>(element, *this, attributs);                       \
  }

#define OV_SANS_ATTRIBUTS_EVENEMENT(Classe)             \
  void Classe::SerialiserDansNoeud(const TNoeudDom&) {} \
  void Classe::DeserialiserDepuisNoeud(const TNoeudDom&) {}

OV_ATTRIBUTS_EVENEMENT(TEvenementNouvelleVersion, {u"produit", &TEvenementNouvelleVersion::FProduit},
                       {u"version", &TEvenementNouvelleVersion::FVersion})
QString TEvenementNouvelleVersion::TexteEvenement() { return Format(SEvenementNouvelleVersion, {FVersion, FProduit}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementServeurOccupe, {u"produit", &TEvenementServeurOccupe::FProduit})
QString TEvenementServeurOccupe::TexteEvenement() { return Format(SEvenementServeurOccupe, {FProduit}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementFinInstallation, {u"produit", &TEvenementFinInstallation::FProduit},
                       {u"chemin", &TEvenementFinInstallation::FChemin})
QString TEvenementFinInstallation::TexteEvenement() { return Format(SEvenementFinInstallation, {FProduit, FChemin}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementRelServNT, {u"servNT", &TEvenementRelServNT::FServNT},
                       {u"message", &TEvenementRelServNT::FMessage}, {u"statut", &TEvenementRelServNT::FStatut},
                       {u"raisonarret", &TEvenementRelServNT::FRaisonArret})

OV_ATTRIBUTS_EVENEMENT(TEvenementStopNT, {u"servNT", &TEvenementStopNT::FServNT})
QString TEvenementStopNT::TexteEvenement() { return Format(SEvenementStopNT, {FServNT}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementEchecServiceNT, {u"servNT", &TEvenementEchecServiceNT::FServNT},
                       {u"message", &TEvenementEchecServiceNT::FMessage},
                       {u"statut", &TEvenementEchecServiceNT::FStatut})

OV_ATTRIBUTS_EVENEMENT(TEvenementRelanProc, {u"processus", &TEvenementRelanProc::FProcessus})
QString TEvenementRelanProc::TexteEvenement() { return Format(SEvenementRelanProc, {FProcessus}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementPathProcessus, {u"processus", &TEvenementPathProcessus::FProcessus})
QString TEvenementPathProcessus::TexteEvenement() { return Format(SEvenementPathProcessus, {FProcessus}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementFichierNonSigne, {u"produit", &TEvenementFichierNonSigne::FProduit})
QString TEvenementFichierNonSigne::TexteEvenement() { return Format(SEvenementFichierNonSigne, {FProduit}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementInstChang, {u"produit", &TEvenementInstChang::FProduit})
QString TEvenementInstChang::TexteEvenement() { return Format(SEvenementInstChang, {FProduit}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementKillProc, {u"processus", &TEvenementKillProc::FProcessus})
QString TEvenementKillProc::TexteEvenement() { return Format(SEvenementKillProc, {FProcessus}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementEchecKillProc, {u"processus", &TEvenementEchecKillProc::FProcessus},
                       {u"exitCode",
                        TypeCardinalTolerant<TEvenementEchecKillProc>{&TEvenementEchecKillProc::FExitCode}})
QString TEvenementEchecKillProc::TexteEvenement() { return Format(SEvenementEchecKillProc, {FProcessus, FExitCode}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementDebutInst, {u"produitTelecharge", &TEvenementDebutInst::FProduitTelecharge},
                       {u"cheminInstalle", &TEvenementDebutInst::FCheminInstalle},
                       {u"param", &TEvenementDebutInst::FParam})
QString TEvenementDebutInst::TexteEvenement() {
  return Format(SEvenementDebutInst, {FProduitTelecharge, FCheminInstalle});
}

OV_ATTRIBUTS_EVENEMENT(TEvenementArretApp, {u"nomApplication", &TEvenementArretApp::FNomApplication})
QString TEvenementArretApp::TexteEvenement() { return Format(SEvenementArretApp, {FNomApplication}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementErrImp, {u"erreurProc", &TEvenementErrImp::FErreurProc})
QString TEvenementErrImp::TexteEvenement() { return Format(SEvenementErrImp, {FErreurProc}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementErrPre, {u"stringErreur", &TEvenementErrPre::FStringErreur})
QString TEvenementErrPre::TexteEvenement() { return Format(SEvenementErrPre, {FStringErreur}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementTimeOut, {u"timeOut", &TEvenementTimeOut::FTimeOut})
QString TEvenementTimeOut::TexteEvenement() { return SEvenementTimeOut.Charger(); }

OV_ATTRIBUTS_EVENEMENT(TEvenementEnreProd, {u"produit", &TEvenementEnreProd::FProduit})
QString TEvenementEnreProd::TexteEvenement() { return Format(SEvenementEnreProd, {FProduit}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementErrConnex, {u"produit", &TEvenementErrConnex::FProduit})
QString TEvenementErrConnex::TexteEvenement() { return Format(SEvenementErrConnex, {FProduit}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementErrNamedPipeMess, {u"message", &TEvenementErrNamedPipeMess::FMessage})
QString TEvenementErrNamedPipeMess::TexteEvenement() { return Format(SEvenementErrNamedPipeMess, {FMessage}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementErrNamedPipe, {u"produit", &TEvenementErrNamedPipe::FProduit},
                       {u"processInfo", &TEvenementErrNamedPipe::FProcessInfo})
QString TEvenementErrNamedPipe::TexteEvenement() { return Format(SEvenementErrNamedPipe, {FProduit, FProcessInfo}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementChangOpt, {u"produit", &TEvenementChangOpt::FProduit},
                       {u"majAuto", &TEvenementChangOpt::FMajAuto}, {u"heureFixe", &TEvenementChangOpt::FHeureFixe},
                       {u"horaire", &TEvenementChangOpt::FHoraire})

OV_ATTRIBUTS_EVENEMENT(TEvenementMeillVers, {u"version", &TEvenementMeillVers::FVersion},
                       {u"produit", &TEvenementMeillVers::FProduit})
QString TEvenementMeillVers::TexteEvenement() { return Format(SEvenementMeillVers, {FProduit, FVersion}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementTraceInfo, {u"produit", &TEvenementTraceInfo::FProduit},
                       {u"version", &TEvenementTraceInfo::FVersion})
QString TEvenementTraceInfo::TexteEvenement() { return Format(SEvenementTraceInfo, {FVersion, FProduit}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementVersionExacte, {u"version", &TEvenementVersionExacte::FVersion},
                       {u"produit", &TEvenementVersionExacte::FProduit})
QString TEvenementVersionExacte::TexteEvenement() { return Format(SEvenementVersionExacte, {FProduit, FVersion}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementFinTele, {u"produit", &TEvenementFinTele::FProduit})
QString TEvenementFinTele::TexteEvenement() { return Format(SEvenementFinTele, {FProduit}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementDebTel, {u"produit", &TEvenementDebTel::FProduit}, {u"url", &TEvenementDebTel::FUrl})
QString TEvenementDebTel::TexteEvenement() { return Format(SEvenementDebTel, {FProduit, FUrl}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementClean, {u"produit", &TEvenementClean::FProduit})
QString TEvenementClean::TexteEvenement() { return Format(SEvenementClean, {FProduit}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementErrTele, {u"produit", &TEvenementErrTele::FProduit},
                       {u"message", &TEvenementErrTele::FMessage})
QString TEvenementErrTele::TexteEvenement() { return Format(SEvenementErrTele, {FProduit, FMessage}); }

OV_SANS_ATTRIBUTS_EVENEMENT(TEvenementPertInter)
QString TEvenementPertInter::TexteEvenement() { return SEvenementPertInter.Charger(); }

OV_ATTRIBUTS_EVENEMENT(TEvenementErrHttp, {u"status", &TEvenementErrHttp::FStatus})
QString TEvenementErrHttp::TexteEvenement() { return Format(SEvenementErrHttp, {FStatus}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementErrConnecWinHttp, {u"codeErreur", &TEvenementErrConnecWinHttp::FCodeErreur})
QString TEvenementErrConnecWinHttp::TexteEvenement() { return Format(SEvenementErrConnecWinHttp, {FCodeErreur}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementErrConnecWinHttpV2,
                       {u"messageerreurhttp", &TEvenementErrConnecWinHttpV2::FMessageErreurHttp})
QString TEvenementErrConnecWinHttpV2::TexteEvenement() {
  return Format(SEvenementErrConnecWinHttpV2, {FMessageErreurHttp});
}

OV_ATTRIBUTS_EVENEMENT(TEvenementErrSoapServeur, {u"message", &TEvenementErrSoapServeur::FMessage},
                       {u"produit", &TEvenementErrSoapServeur::FProduit})
QString TEvenementErrSoapServeur::TexteEvenement() { return Format(SEvenementErrSoapServeur, {FProduit, FMessage}); }

OV_SANS_ATTRIBUTS_EVENEMENT(TEvenementInterOK)
QString TEvenementInterOK::TexteEvenement() { return SEvenementInterOK.Charger(); }

OV_SANS_ATTRIBUTS_EVENEMENT(TEvenementChangProx)
QString TEvenementChangProx::TexteEvenement() { return SEvenementChangProx.Charger(); }

OV_SANS_ATTRIBUTS_EVENEMENT(TEvenementDemarrage)
QString TEvenementDemarrage::TexteEvenement() { return SEvenementDemarrage.Charger(); }

OV_ATTRIBUTS_EVENEMENT(TEvenementEnreNouvInstProd, {u"produit", &TEvenementEnreNouvInstProd::FProduit})
QString TEvenementEnreNouvInstProd::TexteEvenement() { return Format(SEvenementEnreNouvInstProd, {FProduit}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementEnreMajProd, {u"produit", &TEvenementEnreMajProd::FProduit})
QString TEvenementEnreMajProd::TexteEvenement() { return Format(SEvenementEnreMajProd, {FProduit}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementEffacTele, {u"chemin", &TEvenementEffacTele::FChemin})
QString TEvenementEffacTele::TexteEvenement() { return Format(SEvenementEffacTele, {FChemin}); }

OV_SANS_ATTRIBUTS_EVENEMENT(TEvenementFermeture)
QString TEvenementFermeture::TexteEvenement() { return SEvenementFermeture.Charger(); }

OV_ATTRIBUTS_EVENEMENT(TEvenementDemInst, {u"produit", &TEvenementDemInst::FProduit},
                       {u"chemin", &TEvenementDemInst::FChemin})
QString TEvenementDemInst::TexteEvenement() { return Format(SEvenementDemInst, {FProduit, FChemin}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementDemInstReEntrante, {u"produit", &TEvenementDemInstReEntrante::FProduit},
                       {u"chemin", &TEvenementDemInstReEntrante::FChemin})
QString TEvenementDemInstReEntrante::TexteEvenement() {
  return Format(SEvenementDemInstReEntrante, {FProduit, FChemin});
}

OV_ATTRIBUTS_EVENEMENT(TEvenementDossierInaccessible, {u"produit", &TEvenementDossierInaccessible::FProduit},
                       {u"dossier", &TEvenementDossierInaccessible::FDossier})
QString TEvenementDossierInaccessible::TexteEvenement() {
  return Format(SEvenementDossierInaccessible, {FProduit, FDossier});
}

OV_ATTRIBUTS_EVENEMENT(TEvenementRefusArret, {u"produit", &TEvenementRefusArret::FProduit},
                       {u"message", &TEvenementRefusArret::FMessage}, {u"chemin", &TEvenementRefusArret::FChemin})
QString TEvenementRefusArret::TexteEvenement() { return Format(SEvenementRefusArret, {FProduit, FMessage, FChemin}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementErreurTeleIna, {u"StringErreur", &TEvenementErreurTeleIna::FStringErreur},
                       {u"CheminExe", &TEvenementErreurTeleIna::FCheminExe})
QString TEvenementErreurTeleIna::TexteEvenement() {
  return Format(SEvenementErreurTeleIna, {FCheminExe, FStringErreur});
}

OV_ATTRIBUTS_EVENEMENT(TEvenementErrInstCreatProc, {u"cardinalErreur", &TEvenementErrInstCreatProc::FCardinalErreur})
QString TEvenementErrInstCreatProc::TexteEvenement() { return Format(SEvenementErrInstCreatProc, {FCardinalErreur}); }

OV_ATTRIBUTS_EVENEMENT(TEvenementTypeMimeInvalid, {u"produit", &TEvenementTypeMimeInvalid::FProduit},
                       {u"typeMime", &TEvenementTypeMimeInvalid::FTypeMime},
                       {u"message", &TEvenementTypeMimeInvalid::FMessage})
QString TEvenementTypeMimeInvalid::TexteEvenement() {
  return Format(SEvenementTypeMimeInvalid, {FProduit, FTypeMime, FMessage});
}

OV_ATTRIBUTS_EVENEMENT(TEvenementTelechargementLangue,
                       {u"natureevenement", &TEvenementTelechargementLangue::FNatureEvenement},
                       {u"codehttp", &TEvenementTelechargementLangue::FCodeHttp},
                       {u"chaineerreur", &TEvenementTelechargementLangue::FChaineErreur},
                       {u"url", &TEvenementTelechargementLangue::FUrl},
                       {u"fichier", &TEvenementTelechargementLangue::FFichier})

OV_ATTRIBUTS_EVENEMENT(TEvenementPlaceDisponibleInsuffisante,
                       {u"produit", &TEvenementPlaceDisponibleInsuffisante::FProduit},
                       {u"placelibre", &TEvenementPlaceDisponibleInsuffisante::FPlaceLibre},
                       {u"lecteur", &TEvenementPlaceDisponibleInsuffisante::FLecteur})
QString TEvenementPlaceDisponibleInsuffisante::TexteEvenement() {
  return Format(SEvenementPlaceDisponibleInsuffisante, {FProduit, FLecteur, FPlaceLibre});
}

OV_SANS_ATTRIBUTS_EVENEMENT(TEvenementRangeAbsent)
QString TEvenementRangeAbsent::TexteEvenement() { return SEvenementRangeAbsent.Charger(); }

OV_ATTRIBUTS_EVENEMENT(TEvenementUtilisationCacheTelechargement,
                       {u"exeinstallation", &TEvenementUtilisationCacheTelechargement::FExeInstallation},
                       {u"erreur", &TEvenementUtilisationCacheTelechargement::FErreur},
                       {u"etape", &TEvenementUtilisationCacheTelechargement::FEtape})

OV_ATTRIBUTS_EVENEMENT(TEvenementInstallationMajeure,
                       {u"produitmajeur", &TEvenementInstallationMajeure::FProduitMajeur},
                       {u"erreur", &TEvenementInstallationMajeure::FErreur},
                       {u"chemininstall", &TEvenementInstallationMajeure::FCheminInstall})
QString TEvenementRelServNT::TexteEvenement() {
  switch (FStatut) {
    case SRSW_Succes: return Format(SEvenementRelServNTEtat, {FServNT, SEvenementOperationReussie.Charger()});
    case SRSW_Echec:
      if (FRaisonArret != 0) return Format(SEvenementRelServNTRaison, {FServNT, FRaisonArret});
      return Format(SEvenementRelServNTEchec, {FServNT, SEvenementRaisonInconnue.Charger()});
    case SRSW_Exception: return Format(SEvenementRelServNTEchec, {FServNT, FMessage});
    case SRSW_DemarrageLongEnCours:
      return Format(SEvenementRelServNTEtat, {FServNT, SEvenementOperationTarde.Charger()});
  }
  return QString();
}

QString TEvenementEchecServiceNT::TexteEvenement() {
  QString raison;
  switch (FStatut) {
    case SEASW_Echec: raison = SEvenementRaisonInconnue.Charger(); break;
    case SEASW_Exception: raison = FMessage; break;
    case SEASW_ArretLongEnCours: raison = SEvenementOperationTarde.Charger(); break;
    default: return QString();
  }
  return Format(SEvenementEchecServiceNT, {FServNT, raison});
}

QString TEvenementChangOpt::TexteEvenement() {
  if (!FMajAuto) return Format(SEvenementDesactivationMaj, {FProduit});
  if (!FHeureFixe) return Format(SEvenementActivationMaj, {FProduit});
  return Format(SEvenementActivationMajSilencieuse, {FProduit, FHoraire / 60, DeuxChiffres(FHoraire % 60)});
}

QString TEvenementTelechargementLangue::TexteEvenement() {
  switch (FNatureEvenement) {
    case 0: return Format(SEvenementLangueReussie, {FUrl, FFichier});
    case 1:
      if (!FCodeHttp.isEmpty()) return Format(SEvenementLangueEchecCode, {FUrl, FChaineErreur, FCodeHttp});
      return Format(SEvenementLangueEchec, {FUrl, FChaineErreur});
    case 2: return Format(SEvenementLangueErreur, {FChaineErreur});
    default: return QString();
  }
}

QString TEvenementUtilisationCacheTelechargement::TexteEvenement() {
  if (!FErreur.isEmpty()) return Format(SEvenementCacheEchec, {FEtape, FExeInstallation, FErreur});
  return Format(SEvenementCacheReussi, {FExeInstallation});
}

QString TEvenementInstallationMajeure::TexteEvenement() {
  if (!FErreur.isEmpty()) return Format(SEvenementMajeureEchec, {FProduitMajeur, FErreur});
  if (!FCheminInstall.isEmpty()) return Format(SEvenementMajeureSucces, {FProduitMajeur, FCheminInstall});
  return Format(SEvenementMajeureDemande, {FProduitMajeur});
}

void DeclarerEvenementsSvcMaj() {
  TEvenementNouvelleVersion::DeclarerMetaInfoClasse();
  TEvenementServeurOccupe::DeclarerMetaInfoClasse();
  TEvenementFinInstallation::DeclarerMetaInfoClasse();
  TEvenementRelServNT::DeclarerMetaInfoClasse();
  TEvenementStopNT::DeclarerMetaInfoClasse();
  TEvenementEchecServiceNT::DeclarerMetaInfoClasse();
  TEvenementRelanProc::DeclarerMetaInfoClasse();
  TEvenementPathProcessus::DeclarerMetaInfoClasse();
  TEvenementFichierNonSigne::DeclarerMetaInfoClasse();
  TEvenementInstChang::DeclarerMetaInfoClasse();
  TEvenementKillProc::DeclarerMetaInfoClasse();
  TEvenementEchecKillProc::DeclarerMetaInfoClasse();
  TEvenementDebutInst::DeclarerMetaInfoClasse();
  TEvenementArretApp::DeclarerMetaInfoClasse();
  TEvenementErrImp::DeclarerMetaInfoClasse();
  TEvenementErrPre::DeclarerMetaInfoClasse();
  TEvenementTimeOut::DeclarerMetaInfoClasse();
  TEvenementEnreProd::DeclarerMetaInfoClasse();
  TEvenementErrConnex::DeclarerMetaInfoClasse();
  TEvenementErrNamedPipeMess::DeclarerMetaInfoClasse();
  TEvenementErrNamedPipe::DeclarerMetaInfoClasse();
  TEvenementChangOpt::DeclarerMetaInfoClasse();
  TEvenementMeillVers::DeclarerMetaInfoClasse();
  TEvenementTraceInfo::DeclarerMetaInfoClasse();
  TEvenementVersionExacte::DeclarerMetaInfoClasse();
  TEvenementFinTele::DeclarerMetaInfoClasse();
  TEvenementDebTel::DeclarerMetaInfoClasse();
  TEvenementClean::DeclarerMetaInfoClasse();
  TEvenementErrTele::DeclarerMetaInfoClasse();
  TEvenementPertInter::DeclarerMetaInfoClasse();
  TEvenementErrHttp::DeclarerMetaInfoClasse();
  TEvenementErrConnecWinHttp::DeclarerMetaInfoClasse();
  TEvenementErrConnecWinHttpV2::DeclarerMetaInfoClasse();
  TEvenementErrSoapServeur::DeclarerMetaInfoClasse();
  TEvenementInterOK::DeclarerMetaInfoClasse();
  TEvenementChangProx::DeclarerMetaInfoClasse();
  TEvenementDemarrage::DeclarerMetaInfoClasse();
  TEvenementEnreNouvInstProd::DeclarerMetaInfoClasse();
  TEvenementEnreMajProd::DeclarerMetaInfoClasse();
  TEvenementEffacTele::DeclarerMetaInfoClasse();
  TEvenementFermeture::DeclarerMetaInfoClasse();
  TEvenementDemInst::DeclarerMetaInfoClasse();
  TEvenementDemInstReEntrante::DeclarerMetaInfoClasse();
  TEvenementDossierInaccessible::DeclarerMetaInfoClasse();
  TEvenementRefusArret::DeclarerMetaInfoClasse();
  TEvenementErreurTeleIna::DeclarerMetaInfoClasse();
  TEvenementErrInstCreatProc::DeclarerMetaInfoClasse();
  TEvenementTypeMimeInvalid::DeclarerMetaInfoClasse();
  TEvenementTelechargementLangue::DeclarerMetaInfoClasse();
  TEvenementPlaceDisponibleInsuffisante::DeclarerMetaInfoClasse();
  TEvenementRangeAbsent::DeclarerMetaInfoClasse();
  TEvenementUtilisationCacheTelechargement::DeclarerMetaInfoClasse();
  TEvenementInstallationMajeure::DeclarerMetaInfoClasse();
}

}  // namespace orvane
