/*
 * Builds and checks the UDP datagrams of server discovery, and turns host descriptions into XML
 * and back. An answer goes through DecoderDatagrammeUDP, its payload through Deserialiser, which
 * parses it and gives the root to LireDepuisNoeud, and the filled description can then be graded
 * by TesterCompatibiliteServeur. The derived description calls the base first for both writing and
 * reading, on the same node. Reading does not stop at the first missing element: it keeps what it
 * could read and reports the lack in its result.
 */
#include "communication/canaux/envoi_host.h"

#include "contrats/descriptions_identite.h"
#include "communication/canaux/trames_messages.h"
#include "foundation/base/format.h"
#include "foundation/values/methodes_mathematiques.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "serialisation/xml/entiers_texte.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QtEndian>

#include <array>
#include <limits>
#include <string_view>

namespace orvane {

namespace {

// Indexed by the ordinals of TypeGenreProcess, so the order must follow that enum: GP_Relais is 5
// and its name stands at index 5. A new kind needs its name at the same position, since writing
// indexes this table and reading casts the index back.
constexpr std::array<std::string_view, 9> kNomsGenresProcess = {
    "GP_Inconnu",          "GP_Controleur", "GP_Serveur",    "GP_Client",
    "GP_ServeurHttp",      "GP_Relais",     "GP_ServiceWeb", "GP_AdminClientControleur",
    "GP_ClientEchangeData"};

// The value of an enumeration named by the text; false for a name it does not have.
template <class E>
bool EnumerationDeNom(const QString& nom, E& valeur) {
  int64_t v = 0;
  // An unknown name leaves valeur as it was, so a caller that ignores the result keeps the field's
  // earlier value.
  if (!InfosTypeDe<E>()->ValeurDeNom(nom, v)) return false;
  valeur = static_cast<E>(v);
  return true;
}

template <class E>
QString NomEnumeration(E valeur) {
  return InfosTypeDe<E>()->NomValeur(static_cast<int64_t>(valeur));
}

// The element children of the node with that name, in document order.
std::vector<TNoeudDom> Enfants(const TNoeudDom& noeud, QStringView nom) {
  std::vector<TNoeudDom> enfants;
  for (TNoeudDom n = noeud.firstChild(); n; n = n.nextSibling())
    if (n.nodeType() == TTypeNoeudDom::Element && n.nodeName() == nom) enfants.push_back(n);
  return enfants;
}

// Gives the first element of that name, or an empty node that tests false. Later elements with the
// same name are ignored, which is why repeated ones go through Enfants.
TNoeudDom Enfant(const TNoeudDom& noeud, QStringView nom) {
  for (TNoeudDom n = noeud.firstChild(); n; n = n.nextSibling())
    if (n.nodeType() == TTypeNoeudDom::Element && n.nodeName() == nom) return n;
  return {};
}

QString Texte(const TNoeudDom& element) { return TXMLUtils::ValeurTexte(element, QString(), QString()); }

// The bounds are what allows callers to narrow the result with a plain cast: read within 0 and
// 65535, it fits a uint16_t.
bool Entier(const TNoeudDom& element, int64_t minimum, int64_t maximum, int64_t& valeur) {
  return EssayerLireEntierTexte(Texte(element), minimum, maximum, valeur);
}

// Reads the child's text into the field when it is there; false when it is missing.
bool LireTexte(const TNoeudDom& noeud, QStringView nom, QString& champ) {
  const TNoeudDom e = Enfant(noeud, nom);
  // A missing child leaves the field alone, so a default set before the call survives. A child
  // that is present replaces the field even when its text is empty.
  if (!e) return false;
  champ = Texte(e);
  return true;
}

}  // namespace

// Covers the payload alone, not the magic or the checksum field before it.
uint32_t SommeControleReponseUDP(const QByteArray& charge) {
  return TMethodesMathematique::Crc32(charge, 0xFFFFFFFFu) ^ kMasqueSommeReponseUDP;
}

QByteArray DemandePresenceUDP(const QString& appelant) {
  // The array gets its 8 bytes first so that the magic can be written in place; the text is then
  // appended behind it. Unlike an answer, a request has no checksum.
  QByteArray demande(kTailleMagieDatagramme, '\0');
  qToLittleEndian<quint64>(MagieMessage(kGenreDatagrammeDecouverte), demande.data());
  demande += Format(SDemandePresenceServeur, {appelant}).toUtf8();
  return demande;
}

QByteArray DecoderDatagrammeUDP(const QByteArray& datagramme) {
  // This test must come first, because the reads below take bytes 0 to 11. A datagram of exactly
  // 12 bytes has a header but no payload and is refused too, so an empty result cannot be mistaken
  // for a valid answer.
  if (datagramme.size() <= kTailleEnteteReponseUDP) return {};
  if (qFromLittleEndian<quint64>(datagramme.constData()) != MagieMessage(kGenreDatagrammeDecouverte)) return {};
  QByteArray charge = datagramme.sliced(kTailleEnteteReponseUDP);
  // The checksum lies at offset 8, right behind the magic, and is read as little-endian whatever
  // the byte order of the machine.
  if (qFromLittleEndian<quint32>(datagramme.constData() + kTailleMagieDatagramme) != SommeControleReponseUDP(charge))
    return {};
  return charge;
}

// There is no default case, so a compiler that warns about switches can point out a kind added
// later. GP_Inconnu and values outside the enum end at GAI_Indefini.
TypeGenreApplicationOrvane GenreProcessEnGenreApplication(TypeGenreProcess genre) {
  switch (genre) {
    case GP_Controleur: return GAI_Controleur;
    case GP_Serveur: return GAI_ServeurDonnees;
    case GP_Client: return GAI_Client;
    case GP_ServeurHttp: return GAI_ServeurHttp;
    case GP_Relais: return GAI_Relais;
    case GP_ServiceWeb: return GAI_ServiceWeb;
    case GP_AdminClientControleur: return GAI_AdminControleur;
    case GP_ClientEchangeData: return GAI_ClientEchangeData;
    case GP_Inconnu: break;
  }
  return GAI_Indefini;
}

// This is not a full inverse of the function above: six administration kinds share one process
// kind, so GAI_AdminRelais becomes GP_AdminClientControleur, which converts back to
// GAI_AdminControleur. Kinds without a counterpart give GP_Inconnu, so the result is always a
// valid index into kNomsGenresProcess.
TypeGenreProcess GenreApplicationEnGenreProcess(TypeGenreApplicationOrvane genre) {
  switch (genre) {
    case GAI_Controleur: return GP_Controleur;
    case GAI_ServeurDonnees: return GP_Serveur;
    case GAI_Client: return GP_Client;
    case GAI_ServeurHttp: return GP_ServeurHttp;
    case GAI_Relais: return GP_Relais;
    case GAI_ServiceWeb: return GP_ServiceWeb;
    case GAI_AdminServeurDonnees:
    case GAI_AdminRelais:
    case GAI_AdminServeurHttp:
    case GAI_AdminControleur:
    case GAI_AdminServiceWeb:
    case GAI_AdminClientEchangeData: return GP_AdminClientControleur;
    case GAI_ClientEchangeData: return GP_ClientEchangeData;
    default: break;
  }
  return GP_Inconnu;
}

bool TEnvoiHost::EcrireDansNoeud(const TNoeudDom& parent) const {
  TXMLUtils::AjouterNoeudTexte(parent, u"GenreProduit"_qs, NomEnumeration(FGenreProduit));
  TXMLUtils::AjouterNoeudTexte(parent, u"GenreApplication"_qs, NomEnumeration(FGenreApplication));
  // Carries less detail than GenreApplication; LireDepuisNoeud turns to it only when that element
  // is missing.
  TXMLUtils::AjouterNoeudTexte(
      parent, u"GenreProcess"_qs,
      QString::fromLatin1(kNomsGenresProcess[GenreApplicationEnGenreProcess(FGenreApplication)]));
  for (uint32_t numero : FVersion.Numeros) TXMLUtils::AjouterNoeudCard(parent, u"NumeroVersion"_qs, numero);
  TXMLUtils::AjouterNoeudTexte(parent, u"StrVersion"_qs, FStrVersion);
  TXMLUtils::AjouterNoeudTexte(parent, u"PaysDistribution"_qs, NomEnumeration(FPaysDeDistribution));
  TXMLUtils::AjouterNoeudCard(parent, u"VersionFormatPaquet"_qs, FVersionFormatPaquet);
  TXMLUtils::AjouterNoeudTexte(parent, u"VersionWindows"_qs, FVersionWindows);
  return true;
}

bool TEnvoiHost::LireDepuisNoeud(const TNoeudDom& noeud) {
  bool resultat = true;
  QString texte;
  // Only a missing element counts as a failure. A product name that the enumeration does not have
  // leaves the field unchanged and the result true.
  if (LireTexte(noeud, u"GenreProduit", texte))
    EnumerationDeNom(texte, FGenreProduit);
  else
    resultat = false;

  if (LireTexte(noeud, u"GenreApplication", texte)) {
    EnumerationDeNom(texte, FGenreApplication);
  } else if (LireTexte(noeud, u"GenreProcess", texte)) {
    // The index found is the ordinal: "GP_Serveur" is at 2, which is GP_Serveur and gives
    // GAI_ServeurDonnees. A name that matches no entry changes nothing.
    for (size_t i = 0; i < kNomsGenresProcess.size(); ++i)
      if (texte == QLatin1StringView(kNomsGenresProcess[i]))
        FGenreApplication = GenreProcessEnGenreApplication(static_cast<TypeGenreProcess>(i));
  } else {
    resultat = false;
  }

  // The list is rebuilt by appending, so without this a second read into the same object would
  // pile its numbers onto the first.
  FVersion.Numeros.clear();
  for (const TNoeudDom& e : Enfants(noeud, u"NumeroVersion")) {
    int64_t numero = 0;
    if (!Entier(e, 0, std::numeric_limits<uint32_t>::max(), numero)) {
      resultat = false;
      // A number that cannot be read is kept as 0 instead of skipped, so those after it stay in
      // position: the texts 5, x and 7 give 5, 0, 7 and a false result.
      numero = 0;
    }
    FVersion.Numeros.push_back(static_cast<uint32_t>(numero));
  }

  LireTexte(noeud, u"StrVersion", FStrVersion);
  if (LireTexte(noeud, u"PaysDistribution", texte)) EnumerationDeNom(texte, FPaysDeDistribution);

  // A missing element means 1, not the 5 that a new object starts with. A value from 0 to 255 is
  // kept and anything else becomes 0; none of these cases makes the read fail.
  FVersionFormatPaquet = 1;
  if (const TNoeudDom e = Enfant(noeud, u"VersionFormatPaquet")) {
    int64_t v = 0;
    FVersionFormatPaquet = Entier(e, 0, 255, v) ? static_cast<uint8_t>(v) : 0;
  }

  // Cleared first so that a missing element gives an empty text, whereas StrVersion above keeps
  // its earlier value.
  FVersionWindows.clear();
  LireTexte(noeud, u"VersionWindows", FVersionWindows);
  return resultat;
}

bool TEnvoiHostServeur::EcrireDansNoeud(const TNoeudDom& parent) const {
  TEnvoiHost::EcrireDansNoeud(parent);
  TXMLUtils::AjouterNoeudTexte(parent, u"NomFichier"_qs, FNomFichier);
  TXMLUtils::AjouterNoeudTexte(parent, u"Host"_qs, FHost);
  TXMLUtils::AjouterNoeudCard(parent, u"PortTcp"_qs, FPortTCP);
  TXMLUtils::AjouterNoeudCard(parent, u"IdentServeurDonnees"_qs, FIdentServeurDonnees);
  TXMLUtils::AjouterNoeudTexte(parent, u"NomPlanning"_qs, FNomPlanning);
  TXMLUtils::AjouterNoeudTexte(parent, u"IdentifiantBase"_qs, FIdentifiantBase);
  TXMLUtils::AjouterNoeudBool(parent, u"EstUneBaseClient"_qs, FEstUneBaseClient);
  for (const QString& url : FUrlsEspaces) TXMLUtils::AjouterNoeudTexte(parent, u"UrlEspace"_qs, url);
  return true;
}

bool TEnvoiHostServeur::LireDepuisNoeud(const TNoeudDom& noeud) {
  // Reading goes on even when the base reports false, so the fields below are still filled from a
  // partial description.
  bool resultat = TEnvoiHost::LireDepuisNoeud(noeud);
  if (!LireTexte(noeud, u"NomFichier", FNomFichier)) resultat = false;
  if (!LireTexte(noeud, u"Host", FHost)) resultat = false;

  // A port outside 0..65535 is refused rather than cut to 16 bits.
  if (const TNoeudDom e = Enfant(noeud, u"PortTcp")) {
    int64_t port = 0;
    if (Entier(e, 0, 65535, port))
      FPortTCP = static_cast<uint16_t>(port);
    else
      resultat = false;
  } else {
    resultat = false;
  }
  if (const TNoeudDom e = Enfant(noeud, u"IdentServeurDonnees")) {
    int64_t ident = 0;
    if (Entier(e, 0, std::numeric_limits<uint32_t>::max(), ident)) FIdentServeurDonnees = static_cast<uint32_t>(ident);
  } else {
    resultat = false;
  }
  if (!LireTexte(noeud, u"IdentifiantBase", FIdentifiantBase)) resultat = false;

  // From here on the elements are optional: each field gets a default, so an object that is read
  // twice keeps nothing of the first read in them.
  if (!LireTexte(noeud, u"NomPlanning", FNomPlanning)) FNomPlanning = u"???"_qs;
  FEstUneBaseClient = false;
  if (const TNoeudDom e = Enfant(noeud, u"EstUneBaseClient")) FEstUneBaseClient = TXMLUtils::ValeurBool(e, {}, false);
  FUrlsEspaces.clear();
  for (const TNoeudDom& e : Enfants(noeud, u"UrlEspace")) FUrlsEspaces << Texte(e);
  return resultat;
}

bool TEnvoiHostServeur::Deserialiser(const QByteArray& octets) {
  // Also turns away the empty array by which DecoderDatagrammeUDP refuses a datagram.
  if (octets.size() <= 2 || !octets.startsWith("<?")) return false;
  FVersionDeserialisation = VHS_HostServeur;
  TDocumentDom document;
  // A text that does not parse raises an exception; it becomes a plain false here so that callers
  // have one kind of failure to handle.
  try {
    document = TXMLUtils::DocumentDepuisOctets(octets);
  } catch (const Exception&) {
    return false;
  }
  const TNoeudDom racine = document.documentElement();
  // A document without a root gives false. When LireDepuisNoeud itself returns false, the object
  // may already be partly filled.
  return racine && LireDepuisNoeud(racine);
}

QByteArray TEnvoiHostServeur::Serialiser() const {
  const TDocumentDom document = TXMLUtils::NouveauDocumentAvecRacine(u"EnvoiHostServeur"_qs);
  EcrireDansNoeud(document.documentElement());
  return TXMLUtils::DocumentEnChaine(document, false).toUtf8();
}

// Grades in a fixed order: product, kind and country first, then the first two version numbers,
// then which whole version is newer. Closeness is worked out beforehand but only decides between
// the two grades of the last step, so it cannot rescue a server that failed an earlier one.
TypeCompatibiliteApplications TesterCompatibiliteVersions(const TEnvoiHost& serveur, const TypeVersion& version,
                                                          TypePaysDistribution pays, int32_t nombreNumeros,
                                                          int32_t toleranceAvance, int32_t toleranceRetard,
                                                          uint32_t produits, uint32_t genres) {
  const TypeVersion& s = serveur.FVersion;
  auto numero = [](const TypeVersion& v, size_t i) -> int64_t { return i < v.Numeros.size() ? v.Numeros[i] : 0; };
  // With n at zero or below the loop does not run and the versions count as equal, so a
  // nombreNumeros of 0 makes all versions close.
  auto premiersEgaux = [&](int32_t n) {
    for (int32_t i = 0; i < n; ++i)
      if (numero(s, static_cast<size_t>(i)) != numero(version, static_cast<size_t>(i))) return false;
    return true;
  };

  bool proche = premiersEgaux(nombreNumeros);
  if (!proche && (toleranceAvance > 0 || toleranceRetard > 0) && premiersEgaux(3)) {
    const int64_t d = numero(s, 3) - numero(version, 3);
    proche = (d > 0 && toleranceAvance > 0 && d <= toleranceAvance) ||
             (d <= 0 && toleranceRetard > 0 && -d <= toleranceRetard);
  }
  const bool memeMillesime = premiersEgaux(2);
  const bool paysOk = serveur.FPaysDeDistribution == pays;
  const uint32_t produit = serveur.FGenreProduit;
  // The bound comes before the shift because shifting a 32-bit value by 32 or more is undefined.
  // Product 3 is accepted when bit 3 of produits (value 8) is set.
  const bool produitOk = produit <= 31 && (produits >> produit & 1u) != 0;
  const uint32_t genre = serveur.FGenreApplication;
  // The kind must be in both masks. 0x2C has bits 2, 3 and 5 set, so even a genres of 0xFF accepts
  // only those three ordinals.
  const bool genreOk =
      genre <= 7 && (kMasqueGenresServeursTrouvables >> genre & 1u) != 0 && (genres >> genre & 1u) != 0;

  if (!produitOk || !genreOk || !paysOk) return CA_ApplicationsIncompatibles;
  if (!memeMillesime) return CA_InstallationMillesimeObligatoire;
  const int32_t comparaison = TypeVersion::Comparer(version, s);
  if (comparaison == 0) return CA_MiseAJourInutile;
  if (comparaison < 0) return proche ? CA_MiseAJourPossible : CA_MiseAJourObligatoire;
  return proche ? CA_VersionsCompatibles : CA_VersionsIncompatibles;
}

TypeCompatibiliteApplications TesterCompatibiliteServeur(const TEnvoiHost& serveur, int32_t nombreNumeros,
                                                         int32_t toleranceAvance, int32_t toleranceRetard,
                                                         uint32_t produits, uint32_t genres,
                                                         IInformationApplication* identite) {
  IPtr<IInformationApplication> info(identite);
  // The identity is used right below, so one must be registered by the time a caller passes none.
  if (!info) info = TSingletonDictionnaireExtensions::GetExtension<IInformationApplication>();
  return TesterCompatibiliteVersions(serveur, info->Version(), info->Pays(), nombreNumeros, toleranceAvance,
                                     toleranceRetard, produits, genres);
}

}  // namespace orvane
