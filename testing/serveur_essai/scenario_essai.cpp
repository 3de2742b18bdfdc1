/*
 * Turns the JSON text of a test server scenario into a TScenarioEssai, refusing unknown names,
 * wrong types and values out of range with a French message. LireFichierScenarioEssai reads the
 * file and passes its bytes to LireScenarioEssai, which parses them under a callback and gives the
 * tree to Lire. Lire handles the general members itself and offers the rest to
 * LireServeurAdministre; both hand each nested object to its own reader, which returns a filled
 * structure. A reader that dislikes a value throws Refus, caught only in LireScenarioEssai. The
 * caller's scenario is replaced only once the whole text has been accepted.
 */
#include "testing/serveur_essai/scenario_essai.h"

#include "console/services/erreur_activation_desactivation_serveur.h"
#include "console/distance/persistance_infos_serveurs_administres.h"
#include "contrats/descriptions_adresse_ip.h"
#include "foundation/network/adresse_ip.h"
#include "foundation/values/versions.h"
#include "testing/serveur_essai/table_services_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace orvane::test {

namespace {

using Json = nlohmann::ordered_json;

// The deepest nesting a scenario needs is 5 (the members of a history entry
// of "fichier_base"'s "a_propos"); anything deeper is refused while parsing,
// before it is built.
constexpr int kProfondeurMax = 5;

// The exception that readers throw to abandon the whole scenario. It does not derive from
// std::exception, so a handler for library errors does not catch it; LireScenarioEssai has its own
// handler, which puts "Scénario incorrect : " before texte. The text should therefore read as the
// end of that sentence.
struct Refus {
  QString texte;
};

// JSON keys are UTF-8 in std::string while messages are QString; fromStdString decodes UTF-8, so
// accented names survive into the message.
QString Nom(const std::string& cle) { return QString::fromStdString(cle); }

// An empty list is accepted, but an empty name in it is not. Order and duplicates are kept. There
// is no limit on the count here, so a reader that has one must check it itself, as "partages" and
// "dernieres" do before the call and "claims" does after it.
QStringList Noms(const Json& valeur, const std::string& cle) {
  if (!valeur.is_array()) throw Refus{u"« %1 » doit être une liste de noms."_qs.arg(Nom(cle))};
  QStringList noms;
  for (const Json& element : valeur) {
    if (!element.is_string() || element.get_ref<const std::string&>().empty())
      throw Refus{u"« %1 » doit être une liste de noms."_qs.arg(Nom(cle))};
    noms << QString::fromStdString(element.get<std::string>());
  }
  return noms;
}

// Returns a reference into the JSON tree, not a copy. It stays valid only while that value lives:
// the parsed root outlives the readers, but a temporary Json, such as those made from a QString
// for Choix, is gone at the end of the full expression. The type is tested first because get_ref
// throws a library exception on anything but a string, which would lose the member's name from the
// message.
const std::string& Texte(const Json& valeur, const std::string& cle) {
  if (!valeur.is_string() || valeur.get_ref<const std::string&>().empty())
    throw Refus{u"« %1 » doit être un texte non vide."_qs.arg(Nom(cle))};
  return valeur.get_ref<const std::string&>();
}

// A text, possibly empty.
QString TexteOuVide(const Json& valeur, const std::string& cle) {
  if (!valeur.is_string()) throw Refus{u"« %1 » doit être un texte."_qs.arg(Nom(cle))};
  return QString::fromStdString(valeur.get<std::string>());
}

// Only the JSON literals count: 0, 1 and "true" are refused rather than converted.
bool Booleen(const Json& valeur, const std::string& cle) {
  if (!valeur.is_boolean()) throw Refus{u"« %1 » doit être true ou false."_qs.arg(Nom(cle))};
  return valeur.get<bool>();
}

// Reads a whole number from 0 to max, which must not be negative. The parser stores -1 as signed
// and 3.0 as floating point, so neither is "unsigned" and both are refused. The comparison is made
// in uint64_t before the cast, so 9223372036854775808 is refused instead of wrapping to a negative
// number. Callers narrow the result without another check, so max must fit the type of the field
// being filled: 255 for a uint8_t, for instance.
int64_t Entier(const Json& valeur, const std::string& cle, int64_t max) {
  if (!valeur.is_number_unsigned() || valeur.get<uint64_t>() > static_cast<uint64_t>(max))
    throw Refus{u"« %1 » doit être un entier de 0 à %2."_qs.arg(Nom(cle)).arg(max)};
  return static_cast<int64_t>(valeur.get<uint64_t>());
}

// An object whose members are all read by lire (member, value); those
// named in obligatoires must be there.
template <class Lecteur>
void Objet(const Json& valeur, const std::string& cle, std::initializer_list<const char*> obligatoires, Lecteur lire) {
  // The name in cle serves only for messages; the object itself may be an element of a list, as
  // with "postes", where the name is that of the list.
  if (!valeur.is_object()) throw Refus{u"« %1 » doit être un objet."_qs.arg(Nom(cle))};
  // Required members are checked before lire sees anything, so a missing member is reported ahead
  // of a bad value elsewhere in the same object. The name is enough to pass here; its value is
  // judged by lire.
  for (const char* membre : obligatoires)
    if (!valeur.contains(membre))
      throw Refus{u"« %1 » doit avoir « %2 »."_qs.arg(Nom(cle), QString::fromLatin1(membre))};
  // The tree is an ordered_json, so members arrive in the order written. lire must itself throw on
  // a name it does not know, since nothing here compares the names with a list; a reader whose
  // last branch forgot to throw would silently ignore misspelt members.
  for (auto it = valeur.begin(); it != valeur.end(); ++it) lire(it.key(), it.value());
}

// The pattern of most readers below: a structure is created with its defaults, Objet runs the
// lambda once per member, and a member that is absent leaves its default in place. The first fault
// throws, so a half-filled structure never gets back to the caller.
TNotificationScenarioEssai Notification(const Json& valeur) {
  TNotificationScenarioEssai n;
  Objet(valeur, "notifications", {"texte"}, [&n](const std::string& cle, const Json& v) {
    if (cle == "texte") {
      n.texte = QString::fromStdString(Texte(v, cle));
    } else if (cle == "reservee") {
      n.reservee = Booleen(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « notifications »."_qs.arg(Nom(cle))};
    }
  });
  return n;
}

TMessageServeurScenarioEssai MessageServeur(const Json& valeur) {
  TMessageServeurScenarioEssai m;
  Objet(valeur, "messages_serveur", {"message"}, [&m](const std::string& cle, const Json& v) {
    if (cle == "message") {
      m.message = QString::fromStdString(Texte(v, cle));
    } else if (cle == "titre") {
      // A message may come without a title.
      if (!v.is_string()) throw Refus{u"« titre » doit être un texte."_qs};
      m.titre = QString::fromStdString(v.get<std::string>());
    } else if (cle == "html") {
      m.html = Booleen(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « messages_serveur »."_qs.arg(Nom(cle))};
    }
  });
  return m;
}

// Both members are required, so a block without a reason is refused, but 0 minutes is accepted.
// The upper bound is what makes the narrowing to int32_t lossless.
TBlocageScenarioEssai Blocage(const Json& valeur) {
  TBlocageScenarioEssai b;
  Objet(valeur, "blocage", {"minutes", "raison"}, [&b](const std::string& cle, const Json& v) {
    if (cle == "minutes") {
      b.minutes = static_cast<int32_t>(Entier(v, cle, kMinutesMaxBlocageEssai));
    } else if (cle == "raison") {
      b.raison = QString::fromStdString(Texte(v, cle));
    } else {
      throw Refus{u"membre inconnu « %1 » dans « blocage »."_qs.arg(Nom(cle))};
    }
  });
  return b;
}

// Each member is optional, but one that is present must be a non-empty text. That is tested before
// the name is looked at, so an unknown member holding a number is reported as a bad text and not
// as an unknown name.
TDeclarationScenarioEssai Declaration(const Json& valeur) {
  TDeclarationScenarioEssai d;
  Objet(valeur, "declaration", {}, [&d](const std::string& cle, const Json& v) {
    const QString texte = QString::fromStdString(Texte(v, cle));
    if (cle == "identifiant") {
      d.identifiant = texte;
    } else if (cle == "nom") {
      d.nom = texte;
    } else if (cle == "descriptif") {
      d.descriptif = texte;
    } else if (cle == "version") {
      TypeVersion version;
      // The version must parse, hold at least one number and print back exactly as written. The
      // last test refuses a spelling that the parser tolerates but EnChaine would write
      // differently, because the text itself is what is stored and it must agree with the parsed
      // value.
      if (!TypeVersion::TryDepuisChaine(texte, version) || version.Numeros.empty() ||
          version.EnChaine(u"."_qs) != texte)
        throw Refus{u"« version » doit être des nombres séparés par des points."_qs};
      d.version = texte;
    } else if (cle == "plateforme") {
      // The lookup only proves that the name is known; the text is stored, not the value found.
      // "pays" is treated the same way.
      if (LirePlateformeListe(texte) == kValeurEnumerationInconnue)
        throw Refus{u"plateforme inconnue « %1 »."_qs.arg(texte)};
      d.plateforme = texte;
    } else if (cle == "pays") {
      if (LirePaysDistributionListe(texte) == kValeurEnumerationInconnue)
        throw Refus{u"pays inconnu « %1 »."_qs.arg(texte)};
      d.pays = texte;
    } else {
      throw Refus{u"membre inconnu « %1 » dans « declaration »."_qs.arg(Nom(cle))};
    }
  });
  return d;
}

// Both members are required and no other is allowed. With exactly two members and both names
// present there is no room for a third, so no search for unknown names is needed. One message
// describes the whole shape, whichever part is wrong.
TJournalScenarioEssai Journal(const Json& valeur) {
  const Refus refus{u"chaque journal doit être {\"evenements\": 0 à %1, \"suivant\": true ou false}."_qs.arg(
      kEvenementsMaxJournalEssai)};
  if (!valeur.is_object() || valeur.size() != 2 || !valeur.contains("evenements") || !valeur.contains("suivant"))
    throw refus;
  // These lookups must follow the contains tests: on a const Json, operator[] requires the key to
  // exist and cannot add it.
  const Json& evenements = valeur["evenements"];
  const Json& suivant = valeur["suivant"];
  if (!evenements.is_number_unsigned() ||
      evenements.get<uint64_t>() > static_cast<uint64_t>(kEvenementsMaxJournalEssai) || !suivant.is_boolean())
    throw refus;
  return {static_cast<int32_t>(evenements.get<uint64_t>()), suivant.get<bool>()};
}

// The members that each notice operation takes, beside the one naming it.
struct OperationAvis {
  // The member of the JSON object that carries the operation's name as its value: {"progression":
  // "Masquer", "fenetre": 2} matches the row "progression", "Masquer".
  const char* interface;
  const char* nom;
  // Both the required and the permitted members: Avis refuses a notice that lacks one of them as
  // well as a notice that has another. The list does not own its elements; they live as long as
  // the constant table below.
  std::initializer_list<const char*> membres;
};
// Avis takes its rules from this table, so an operation using the existing members needs only a
// new row. A new member name also needs its own branch in Avis, because the last branch there
// reads whatever is left as the boolean "court". The pair of interface and name must stay unique,
// since a later duplicate would win over an earlier one.
constexpr OperationAvis kOperationsAvis[] = {
    {"progression", "Instancier", {"fenetre", "texte", "options"}},
    {"progression", "Liberer", {"fenetre"}},
    {"progression", "Afficher", {"fenetre"}},
    {"progression", "Masquer", {"fenetre"}},
    {"progression", "SetChangeTitre", {"fenetre", "texte"}},
    {"progression", "SetTexteInfo", {"fenetre", "texte"}},
    {"progression", "SetValeur", {"fenetre", "valeur"}},
    {"progression", "SetValeurMin", {"fenetre", "valeur"}},
    {"progression", "SetValeurMax", {"fenetre", "valeur"}},
    {"progression", "SetOptions", {"fenetre", "options"}},
    {"maj", "SurArretPourMaj", {}},
    {"maj", "SurMajProgrammee", {"secondes", "court"}},
    {"maj", "SurMajAnnulee", {}},
};

// Reads a notice in two passes: the naming member selects a row of kOperationsAvis and the row's
// members are checked for presence, then the members are read in written order. Fields that the
// operation does not take keep their defaults, so the operation name tells which fields are
// meaningful.
TAvisScenarioEssai Avis(const Json& valeur) {
  if (!valeur.is_object()) throw Refus{u"chaque avis doit être un objet."_qs};
  const bool progression = valeur.contains("progression");
  // Two equal booleans mean that both names are there or neither is, so this single comparison
  // refuses the two wrong cases. After it, progression alone tells which interface is meant.
  if (progression == valeur.contains("maj"))
    throw Refus{u"chaque avis doit avoir « progression » ou « maj », pas les deux."_qs};
  const std::string interface = progression ? "progression" : "maj";
  const std::string& nom = Texte(valeur[interface], interface);
  const OperationAvis* operation = nullptr;
  for (const OperationAvis& o : kOperationsAvis)
    if (interface == o.interface && nom == o.nom) operation = &o;
  if (!operation) throw Refus{u"opération inconnue « %1 » dans « %2 »."_qs.arg(Nom(nom), Nom(interface))};
  TAvisScenarioEssai a;
  a.maj = !progression;
  a.operation = Nom(nom);
  for (const char* membre : operation->membres)
    if (!valeur.contains(membre))
      throw Refus{u"l'avis « %1 » doit avoir « %2 »."_qs.arg(a.operation, QString::fromLatin1(membre))};
  for (auto it = valeur.begin(); it != valeur.end(); ++it) {
    const std::string& cle = it.key();
    const Json& v = it.value();
    // The naming member is not in the row's list, so without this skip it would be refused as
    // unexpected.
    if (cle == interface) continue;
    if (std::none_of(operation->membres.begin(), operation->membres.end(), [&cle](const char* m) { return cle == m; }))
      throw Refus{u"membre « %1 » inattendu dans l'avis « %2 »."_qs.arg(Nom(cle), a.operation)};
    if (cle == "fenetre") {
      a.fenetre = static_cast<int32_t>(Entier(v, cle, kFenetreMaxAvisEssai));
    } else if (cle == "texte") {
      a.texte = QString::fromStdString(Texte(v, cle));
    } else if (cle == "options") {
      a.options = static_cast<uint8_t>(Entier(v, cle, 255));
    } else if (cle == "valeur") {
      // Entier has no negative range, so SetValeur, SetValeurMin and SetValeurMax can be given 0
      // and up but no negative number.
      a.valeur = static_cast<int32_t>(Entier(v, cle, std::numeric_limits<int32_t>::max()));
    } else if (cle == "secondes") {
      a.secondes = static_cast<int32_t>(Entier(v, cle, std::numeric_limits<int32_t>::max()));
    } else {
      // The filter above lets through only names of the selected row. With the other names already
      // handled, the one left in the table is "court".
      a.court = Booleen(v, cle);
    }
  }
  return a;
}

// One of the names, as its position.
uint8_t Choix(const Json& valeur, const std::string& cle, std::initializer_list<const char*> noms) {
  const std::string& texte = Texte(valeur, cle);
  // The position is what gets stored, so the order of the names is part of the contract: with
  // {"prete", "non_connecte", "en_attente"}, "en_attente" gives 2. Inserting or reordering names
  // in a caller's list changes the numbers of the names after them. The comparison is exact,
  // including case.
  uint8_t position = 0;
  for (const char* nom : noms) {
    if (texte == nom) return position;
    ++position;
  }
  // Reached only when no name matched; the message lists what would have been accepted, for
  // example « ancienne », « recente ».
  QStringList liste;
  for (const char* nom : noms) liste << u"« %1 »"_qs.arg(QString::fromLatin1(nom));
  throw Refus{u"« %1 » doit être %2."_qs.arg(Nom(cle), liste.join(u", "_qs))};
}

// Exactly 64 characters, the hexadecimal form of 32 bytes. Lowercase letters are refused, so that
// a digest has a single spelling.
bool EstEmpreinte(const std::string& texte) {
  return texte.size() == 64 && std::all_of(texte.begin(), texte.end(),
                                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// Four members are required, though "alea" may be empty. Two users with the same login or the same
// identifier are not refused here; where CompteScenarioEssai searches by identifier, the first one
// in the list wins.
TUtilisateurScenarioEssai Utilisateur(const Json& valeur) {
  TUtilisateurScenarioEssai u;
  Objet(valeur, "utilisateurs", {"login", "alea", "empreinte", "identifiant"},
        [&u](const std::string& cle, const Json& v) {
          if (cle == "login") {
            u.login = QString::fromStdString(Texte(v, cle));
          } else if (cle == "alea") {
            // A password may have an empty salt.
            if (!v.is_string()) throw Refus{u"« alea » doit être un texte."_qs};
            u.alea = QString::fromStdString(v.get<std::string>());
          } else if (cle == "empreinte") {
            // The string test has to stand before get_ref, which throws on another type; the user
            // would then see a general JSON error instead of this message.
            if (!v.is_string() || !EstEmpreinte(v.get_ref<const std::string&>()))
              throw Refus{u"« empreinte » doit être 64 chiffres hexadécimaux majuscules."_qs};
            u.empreinte = QString::fromStdString(v.get<std::string>());
          } else if (cle == "identifiant") {
            u.identifiant = static_cast<uint32_t>(Entier(v, cle, std::numeric_limits<uint32_t>::max()));
          } else if (cle == "non_autorise") {
            u.nonAutorise = Booleen(v, cle);
          } else if (cle == "refus") {
            u.refus = QString::fromStdString(Texte(v, cle));
          } else {
            throw Refus{u"membre inconnu « %1 » dans « utilisateurs »."_qs.arg(Nom(cle))};
          }
        });
  return u;
}

// The identifier is not compared with the "utilisateurs" list, which may not even have been read
// yet since members come in written order. When no user has it, CompteScenarioEssai falls back on
// the first user.
TSilencieuxScenarioEssai Silencieux(const Json& valeur) {
  TSilencieuxScenarioEssai l;
  Objet(valeur, "silencieux", {"identifiant"}, [&l](const std::string& cle, const Json& v) {
    if (cle == "identifiant") {
      l.identifiant = static_cast<uint32_t>(Entier(v, cle, std::numeric_limits<uint32_t>::max()));
    } else if (cle == "heberge") {
      l.heberge = Booleen(v, cle);
    } else if (cle == "refus") {
      l.refus = QString::fromStdString(Texte(v, cle));
    } else {
      throw Refus{u"membre inconnu « %1 » dans « silencieux »."_qs.arg(Nom(cle))};
    }
  });
  return l;
}

// Nothing is required here, and an empty object gives the defaults. The limits follow the fields:
// 0xFFFF is the whole range of the two uint16_t comparison values, and the delays share the limit
// of the server's general delay.
TAuthentificationScenarioEssai Authentification(const Json& valeur) {
  TAuthentificationScenarioEssai a;
  Objet(valeur, "authentification", {}, [&a](const std::string& cle, const Json& v) {
    if (cle == "utilisateurs") {
      // The size is checked before the elements are read, so an oversized list is refused at once
      // and not after thousands of users have been built.
      if (!v.is_array() || v.size() > static_cast<size_t>(kUtilisateursMaxScenarioEssai))
        throw Refus{
            u"« utilisateurs » doit être une liste d'au plus %1 utilisateurs."_qs.arg(kUtilisateursMaxScenarioEssai)};
      for (const Json& u : v) a.utilisateurs.push_back(Utilisateur(u));
    } else if (cle == "utilisateurs_fictifs") {
      a.utilisateursFictifs = static_cast<int32_t>(Entier(v, cle, kUtilisateursFictifsMaxEssai));
    } else if (cle == "comparaison_login") {
      a.comparaisonLogin = static_cast<uint16_t>(Entier(v, cle, 0xFFFF));
    } else if (cle == "comparaison_mot_de_passe") {
      a.comparaisonMotDePasse = static_cast<uint16_t>(Entier(v, cle, 0xFFFF));
    } else if (cle == "login_suspendu") {
      a.loginSuspendu = Booleen(v, cle);
    } else if (cle == "non_authentique") {
      a.nonAuthentique = Booleen(v, cle);
    } else if (cle == "silencieux") {
      a.silencieux = Silencieux(v);
    } else if (cle == "super_administrateur_a_creer") {
      a.superAdministrateurACreer = Booleen(v, cle);
    } else if (cle == "refus_creation") {
      a.refusCreation = Noms(v, cle);
    } else if (cle == "taille_min_mot_de_passe") {
      a.tailleMinMotDePasse = static_cast<int32_t>(Entier(v, cle, 255));
    } else if (cle == "options_mot_de_passe") {
      // 31 is 11111 in binary, so any combination of the five lowest bits is accepted and a higher
      // bit is refused.
      a.optionsMotDePasse = static_cast<uint8_t>(Entier(v, cle, 31));
    } else if (cle == "base_utilisateurs") {
      // Stored as a position: "prete" is 0, "non_connecte" 1, "en_attente" 2.
      // "special_hebergement" below works in the same way.
      a.baseUtilisateurs = Choix(v, cle, {"prete", "non_connecte", "en_attente"});
    } else if (cle == "special_hebergement") {
      a.specialHebergement = Choix(v, cle, {"aucun", "orvane", "academie"});
    } else if (cle == "interlocuteur_base_utilisateurs") {
      a.interlocuteurBaseUtilisateurs = Booleen(v, cle);
    } else if (cle == "perte_base_utilisateurs_ms") {
      a.perteBaseUtilisateursMillisecondes = Entier(v, cle, kRetardMaxServeurEssai);
    } else if (cle == "retard_echec_ms") {
      a.retardEchecMillisecondes = Entier(v, cle, kRetardMaxServeurEssai);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « authentification »."_qs.arg(Nom(cle))};
    }
  });
  return a;
}

// A value of the enumeration E by its name (defined below).
template <class E>
E Enumeration(const Json& valeur, const std::string& cle);

// "version" may take two forms, which go to different fields: a number such as "2.5" fills
// versionExplicite, while "ancienne" or "recente" sets version to -1 or 1. The fields are
// exclusive, because one object cannot give the member twice.
TIdentiteScenarioEssai Identite(const Json& valeur) {
  TIdentiteScenarioEssai i;
  Objet(valeur, "identite", {}, [&i](const std::string& cle, const Json& v) {
    TypeVersion version;
    // The numeric form is tried first and may fail quietly. A value that is not a string, does not
    // parse or holds no number falls to the next branch, where Choix accepts the two words or
    // refuses it. The order matters: with Choix first, "2.5" would be refused before it was ever
    // parsed.
    if (cle == "version" && v.is_string() &&
        TypeVersion::TryDepuisChaine(QString::fromStdString(v.get<std::string>()), version) &&
        !version.Numeros.empty()) {
      i.versionExplicite = version;
    } else if (cle == "version") {
      // Choix gives 0 for "ancienne" and 1 for "recente"; the first becomes -1 so that the sign
      // tells the direction.
      i.version = Choix(v, cle, {"ancienne", "recente"}) == 0 ? -1 : 1;
    } else if (cle == "genre") {
      i.genre = Enumeration<TypeGenreApplicationOrvane>(v, cle);
    } else if (cle == "pays") {
      const QString texte = QString::fromStdString(Texte(v, cle));
      if (LirePaysDistributionListe(texte) == kValeurEnumerationInconnue)
        throw Refus{u"pays inconnu « %1 »."_qs.arg(texte)};
      i.pays = texte;
    } else {
      throw Refus{u"membre inconnu « %1 » dans « identite »."_qs.arg(Nom(cle))};
    }
  });
  return i;
}

// A value of the enumeration E by its name.
template <class E>
E Enumeration(const Json& valeur, const std::string& cle) {
  // The name is looked up in the type information registered for E, so the accepted spellings are
  // those of the enumeration itself and no list is kept here. Reading the string again for the
  // message cannot fail, because Texte has already checked its type.
  int64_t v = 0;
  if (!InfosTypeDe<E>()->ValeurDeNom(QString::fromStdString(Texte(valeur, cle)), v))
    throw Refus{u"« %1 » inconnu : « %2 »."_qs.arg(Nom(cle), QString::fromStdString(valeur.get<std::string>()))};
  return static_cast<E>(v);
}

TGUID Guid(const Json& valeur, const std::string& cle) {
  TGUID guid;
  if (!TGUID::TryFromString(QString::fromStdString(Texte(valeur, cle)), guid))
    throw Refus{u"« %1 » doit être un GUID entre accolades."_qs.arg(Nom(cle))};
  return guid;
}

// Reads one row of the connected users. rang is the row's place counted from 1 and serves only to
// derive a session identifier for a row that does not give one.
TUtilisateurConnecteScenarioEssai UtilisateurConnecte(const Json& valeur, uint32_t rang) {
  TUtilisateurConnecteScenarioEssai u;
  TypeAffUtilisateurConnecte& l = u.ligne;
  // These defaults must be set before the members are read: "directe" and "session" then replace
  // them when present. Set afterwards, they would overwrite what the scenario asked for.
  l.ConnexionDirecte = true;
  l.IdSession = SessionUtilisateurConnecteEssai(rang);
  Objet(valeur, "utilisateurs_connectes", {}, [&](const std::string& cle, const Json& v) {
    if (cle == "poste") {
      l.Poste = TexteOuVide(v, cle);
    } else if (cle == "utilisateur") {
      l.StrIdentite = TexteOuVide(v, cle);
    } else if (cle == "base") {
      l.StrBase = TexteOuVide(v, cle);
    } else if (cle == "espace") {
      l.Espace = TexteOuVide(v, cle);
    } else if (cle == "version") {
      l.StrVersion = TexteOuVide(v, cle);
    } else if (cle == "genre_client") {
      l.GenreClient = Enumeration<TypeGenreApplicationOrvane>(v, cle);
    } else if (cle == "statut") {
      l.Statut = Enumeration<TypeStatutConnexion>(v, cle);
    } else if (cle == "produit") {
      l.Produit = Enumeration<TypeProduitOrvane>(v, cle);
    } else if (cle == "genre_base") {
      l.GenreBaseDemandee = Enumeration<TypeGenreBaseDemandee>(v, cle);
    } else if (cle == "mode") {
      l.GenreUtilisateur = static_cast<uint8_t>(Entier(v, cle, 2));
    } else if (cle == "directe") {
      l.ConnexionDirecte = Booleen(v, cle);
    } else if (cle == "passerelle") {
      l.IdentifiantPasserelle = Guid(v, cle);
    } else if (cle == "session") {
      l.IdSession = Guid(v, cle);
    } else if (cle == "identifiant") {
      l.IdentUtilisateur = static_cast<uint32_t>(Entier(v, cle, std::numeric_limits<uint32_t>::max()));
    } else if (cle == "connecte_depuis_s") {
      // A duration in seconds kept beside the row, not a date, so the scenario does not depend on
      // the day it is run.
      u.connecteDepuisSecondes = Entier(v, cle, kConnecteDepuisMaxEssai);
    } else if (cle == "mode_exclusif") {
      l.ModeExclusif = Booleen(v, cle);
    } else if (cle == "mode_exclusif_verrouille") {
      l.ModeExclusifVerrouille = Booleen(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « utilisateurs_connectes »."_qs.arg(Nom(cle))};
    }
  });
  return u;
}

// The text of an IP address, refused unless it reads as one.
QString TexteAdresse(const Json& valeur, const std::string& cle) {
  QString texte = QString::fromStdString(Texte(valeur, cle));
  // Checking here gives a refusal that quotes the address. Adresse relies on it too, and calls
  // FromString only with a text that has passed.
  if (!TypeAdresseIP::EstValide(texte)) throw Refus{u"adresse invalide « %1 »."_qs.arg(texte)};
  return texte;
}

// Only the address is required. It is kept as text, unlike the bounds in EntreeFiltrage, which are
// converted by Adresse. The counters may use the whole uint32_t range and "tick" any non-negative
// int64_t.
TPosteScenarioEssai Poste(const Json& valeur) {
  TPosteScenarioEssai p;
  Objet(valeur, "postes", {"ip"}, [&p](const std::string& cle, const Json& v) {
    if (cle == "ip") {
      p.ip = TexteAdresse(v, cle);
    } else if (cle == "machine") {
      p.machine = QString::fromStdString(Texte(v, cle));
    } else if (cle == "suspendu") {
      p.suspendu = Booleen(v, cle);
    } else if (cle == "suspensions") {
      p.suspensions = static_cast<uint32_t>(Entier(v, cle, std::numeric_limits<uint32_t>::max()));
    } else if (cle == "points") {
      p.points = static_cast<uint32_t>(Entier(v, cle, std::numeric_limits<uint32_t>::max()));
    } else if (cle == "tick") {
      p.tick = Entier(v, cle, std::numeric_limits<int64_t>::max());
    } else {
      throw Refus{u"membre inconnu « %1 » dans « postes »."_qs.arg(Nom(cle))};
    }
  });
  return p;
}

TypeAdresseIP Adresse(const Json& valeur, const std::string& cle) {
  return TypeAdresseIP::FromString(TexteAdresse(valeur, cle));
}

// A filtering entry needs a kind and a first address. "fin" is optional; without it, IPFin stays
// as the constructor left it, which is how an entry for a single address is written.
TypeIPBlackListage EntreeFiltrage(const Json& valeur) {
  TypeIPBlackListage e;
  Objet(valeur, "entrees", {"genre", "debut"}, [&e](const std::string& cle, const Json& v) {
    if (cle == "genre") {
      e.Genre = Enumeration<TypeParametreSecuriteClientServeur>(v, cle);
    } else if (cle == "debut") {
      e.IPDebut = Adresse(v, cle);
    } else if (cle == "fin") {
      e.IPFin = Adresse(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « entrees »."_qs.arg(Nom(cle))};
    }
  });
  return e;
}

// "postes" and "entrees" are separate lists that share one limit, each being counted on its own.
// No section is required, and an empty list is accepted for each.
TSecuriteScenarioEssai Securite(const Json& valeur) {
  TSecuriteScenarioEssai s;
  Objet(valeur, "securite", {}, [&s](const std::string& cle, const Json& v) {
    if (cle == "postes") {
      if (!v.is_array() || v.size() > static_cast<size_t>(kPostesMaxScenarioEssai))
        throw Refus{u"« postes » doit être une liste d'au plus %1 postes."_qs.arg(kPostesMaxScenarioEssai)};
      for (const Json& p : v) s.postes.push_back(Poste(p));
    } else if (cle == "entrees") {
      if (!v.is_array() || v.size() > static_cast<size_t>(kPostesMaxScenarioEssai))
        throw Refus{u"« entrees » doit être une liste d'au plus %1 entrées."_qs.arg(kPostesMaxScenarioEssai)};
      for (const Json& e : v) s.entrees.push_back(EntreeFiltrage(e));
    } else if (cle == "dates_saturation") {
      const Refus refus{
          u"« dates_saturation » doit être une liste d'au plus %1 nombres."_qs.arg(kDatesMaxScenarioEssai)};
      if (!v.is_array() || v.size() > static_cast<size_t>(kDatesMaxScenarioEssai)) throw refus;
      for (const Json& d : v) {
        // Whole numbers and negative ones are accepted along with decimals, and are stored as
        // double. The message is the same whether the list or one of its elements is wrong.
        if (!d.is_number()) throw refus;
        s.datesSaturation.push_back(d.get<double>());
      }
    } else if (cle == "refus_liste") {
      s.refusListe = QString::fromStdString(Texte(v, cle));
    } else {
      throw Refus{u"membre inconnu « %1 » dans « securite »."_qs.arg(Nom(cle))};
    }
  });
  return s;
}

// A refusal of "publication": a class of the family, and only the fields it has.
TRefusPublicationScenarioEssai RefusPublication(const Json& valeur, const std::string& liste) {
  TRefusPublicationScenarioEssai r;
  // Remembers which members were actually written. Whether a field suits the class can only be
  // judged after the loop, since "classe" may come after the fields it governs.
  std::set<std::string> champs;
  Objet(valeur, liste, {"classe"}, [&](const std::string& cle, const Json& v) {
    if (cle == "classe") {
      r.classe = QString::fromStdString(Texte(v, cle));
    } else if (cle == "message") {
      r.message = QString::fromStdString(Texte(v, cle));
    } else if (cle == "titre") {
      r.titre = QString::fromStdString(Texte(v, cle));
    } else if (cle == "recuperable") {
      r.recuperable = Booleen(v, cle);
    } else if (cle == "nom_base") {
      r.nomBase = QString::fromStdString(Texte(v, cle));
    } else if (cle == "disque_reseau") {
      r.disqueReseau = Booleen(v, cle);
    } else if (cle == "nom_serveur_donnees") {
      r.nomServeurDonnees = QString::fromStdString(Texte(v, cle));
    } else if (cle == "clients_lourds" || cle == "serveurs_http" || cle == "services_web" || cle == "relais" ||
               cle == "serveurs") {
      const auto n = static_cast<int32_t>(Entier(v, cle, std::numeric_limits<int32_t>::max()));
      // Five members feed five counters of the same type, so the value is read once and the name
      // only selects the destination. The last arm needs no test: the enclosing condition leaves
      // "serveurs" as the sole remaining name.
      int32_t& compte = cle == "clients_lourds"  ? r.decompte.NbClientsLourd
                        : cle == "serveurs_http" ? r.decompte.NbServeursHttp
                        : cle == "services_web"  ? r.decompte.NbServicesWeb
                        : cle == "relais"        ? r.decompte.NbRelais
                                                 : r.decompte.NbServeurs;
      compte = n;
    } else {
      throw Refus{u"membre inconnu « %1 » dans « %2 »."_qs.arg(Nom(cle), Nom(liste))};
    }
    champs.insert(cle);
  });
  const TDescripteurClasseException* classe = nullptr;
  // The class is searched by name among the descriptors of the activation error family, so an
  // exception class of another family is refused as unknown even if it exists.
  for (const TDescripteurClasseException* d : DescripteursErreursActivationServeur())
    if (r.classe == QString::fromLatin1(d->nom)) classe = d;
  if (!classe) throw Refus{u"classe de refus inconnue « %1 »."_qs.arg(r.classe)};
  // Descriptors are compared by address, which identifies the class itself and not just its name.
  const bool emplacement = classe == &EErreurMiseEnServiceEmplacementBaseInaproprie::DescripteurClasse();
  const bool clients = classe == &EErreurArretMiseEnServiceClientsConnectes::DescripteurClasse() ||
                       classe == &EErreurArretMiseEnServiceClientsConnectesKel::DescripteurClasse();
  // "message", "titre" and "recuperable" go with any class of the family. The base name and
  // network disk belong to the misplaced base error, the data server name and the counts to the
  // two errors about connected clients. So "nom_base" given with
  // EErreurArretMiseEnServiceClientsConnectes is refused instead of being dropped unnoticed.
  // "classe" itself matches neither group and passes.
  for (const std::string& champ : champs) {
    const bool propreEmplacement = champ == "nom_base" || champ == "disque_reseau";
    const bool propreClients = champ == "nom_serveur_donnees" || champ == "clients_lourds" ||
                               champ == "serveurs_http" || champ == "services_web" || champ == "relais" ||
                               champ == "serveurs";
    if ((propreEmplacement && !emplacement) || (propreClients && !clients))
      throw Refus{u"« %1 » n'est pas un champ de « %2 »."_qs.arg(Nom(champ), r.classe)};
  }
  return r;
}

// The two refusal lists have the same form, so one lambda reads both; the key it receives makes
// the messages name the right list. Each list has its own allowance of kRefusMaxPublicationEssai,
// and the refusals stay in the order written.
TPublicationScenarioEssai Publication(const Json& valeur) {
  TPublicationScenarioEssai p;
  const auto refus = [](const Json& v, const std::string& cle) {
    if (!v.is_array() || v.size() > static_cast<size_t>(kRefusMaxPublicationEssai))
      throw Refus{u"« %1 » doit être une liste d'au plus %2 refus."_qs.arg(Nom(cle)).arg(kRefusMaxPublicationEssai)};
    std::vector<TRefusPublicationScenarioEssai> liste;
    for (const Json& r : v) liste.push_back(RefusPublication(r, cle));
    return liste;
  };
  Objet(valeur, "publication", {}, [&](const std::string& cle, const Json& v) {
    if (cle == "actif") {
      p.actif = Booleen(v, cle);
    } else if (cle == "refus_mise_en_service") {
      p.refusMiseEnService = refus(v, cle);
    } else if (cle == "refus_arret") {
      p.refusArret = refus(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « publication »."_qs.arg(Nom(cle))};
    }
  });
  return p;
}

// One member of the remote administration settings; false for another name.
bool ParametreDistance(const std::string& cle, const Json& v, TParametresDistanceScenarioEssai& p) {
  // Shared by the current settings and by their "defauts", so both accept exactly the same four
  // members with the same limits. Unknown names are reported through the return value and not
  // thrown, because each caller has its own message and AdministrationDistance still has further
  // names to try.
  if (cle == "activer") {
    p.activer = Booleen(v, cle);
  } else if (cle == "adresse_ecoute") {
    p.adresseEcoute = QString::fromStdString(Texte(v, cle));
  } else if (cle == "port") {
    p.port = static_cast<uint16_t>(Entier(v, cle, std::numeric_limits<uint16_t>::max()));
  } else if (cle == "blocs") {
    if (!v.is_array() || v.size() > static_cast<size_t>(kBlocsMaxScenarioEssai))
      throw Refus{u"« blocs » doit être une liste d'au plus %1 adresses."_qs.arg(kBlocsMaxScenarioEssai)};
    // Noms has checked that the elements are non-empty texts; each must also be an address. They
    // are appended one by one, so p.blocs must be empty beforehand, which holds since a member can
    // be given only once.
    for (const QString& bloc : Noms(v, cle)) {
      if (!TypeAdresseIP::EstValide(bloc)) throw Refus{u"adresse invalide « %1 »."_qs.arg(bloc)};
      p.blocs << bloc;
    }
  } else {
    return false;
  }
  return true;
}

TAdministrationDistanceScenarioEssai AdministrationDistance(const Json& valeur) {
  TAdministrationDistanceScenarioEssai a;
  Objet(valeur, "administration_distance", {}, [&a](const std::string& cle, const Json& v) {
    // This returns from the lambda only: the member has been dealt with and Objet goes on to the
    // next one.
    if (ParametreDistance(cle, v, a.parametres)) return;
    if (cle == "defauts") {
      // The nested object fills a.defauts, not a.parametres. Only the four shared settings are
      // allowed in it, so "message" is unknown here although it is valid one level up.
      Objet(v, cle, {}, [&a](const std::string& c, const Json& d) {
        if (!ParametreDistance(c, d, a.defauts)) throw Refus{u"membre inconnu « %1 » dans « defauts »."_qs.arg(Nom(c))};
      });
    } else if (cle == "message") {
      a.message = QString::fromStdString(Texte(v, cle));
    } else if (cle == "refus_parametres") {
      a.refusParametres = QString::fromStdString(Texte(v, cle));
    } else {
      throw Refus{u"membre inconnu « %1 » dans « administration_distance »."_qs.arg(Nom(cle))};
    }
  });
  return a;
}

// The members of the administered server's services; false for another name.
TDefautSystemeFichiersEssai DefautSystemeFichiers(const Json& valeur) {
  TDefautSystemeFichiersEssai d;
  Objet(valeur, "defauts", {}, [&d](const std::string& cle, const Json& v) {
    if (cle == "retard_ms") {
      d.retardMillisecondes = Entier(v, cle, kRetardMaxServeurEssai);
    } else if (cle == "double") {
      d.double_ = Booleen(v, cle);
    } else if (cle == "autre_identifiant") {
      d.autreIdentifiant = Booleen(v, cle);
    } else if (cle == "exception") {
      d.exception = QString::fromStdString(Texte(v, cle));
    } else {
      throw Refus{u"membre inconnu « %1 » dans « defauts »."_qs.arg(Nom(cle))};
    }
  });
  return d;
}

// "racine" is required and may not be empty. LireFichierScenarioEssai relies on this: an empty
// racine there means that the section was not given, and otherwise a relative path is resolved
// against the scenario's directory.
TSystemeFichiersScenarioEssai SystemeFichiers(const Json& valeur) {
  TSystemeFichiersScenarioEssai f;
  Objet(valeur, "systeme_fichiers", {"racine"}, [&f](const std::string& cle, const Json& v) {
    if (cle == "racine") {
      f.racine = QString::fromStdString(Texte(v, cle));
    } else if (cle == "machine") {
      f.machine = QString::fromStdString(Texte(v, cle));
    } else if (cle == "disques") {
      if (!v.is_array() || v.size() > static_cast<size_t>(kDisquesMaxScenarioEssai))
        throw Refus{u"« disques » doit être une liste d'au plus %1 disques."_qs.arg(kDisquesMaxScenarioEssai)};
      for (const Json& d : v) {
        TDisqueScenarioEssai disque;
        Objet(d, "disques", {"nom", "lettre"}, [&disque](const std::string& c, const Json& x) {
          if (c == "nom") {
            disque.nom = QString::fromStdString(Texte(x, c));
          } else if (c == "lettre") {
            const QString lettre = QString::fromStdString(Texte(x, c));
            // The length is tested before the character is indexed. Exactly one letter from A to Z
            // is accepted, so "c", "C:" and "É" are refused. Two disks with the same letter are
            // not detected here.
            if (lettre.size() != 1 || lettre[0] < u'A' || lettre[0] > u'Z')
              throw Refus{u"« lettre » doit être une lettre majuscule."_qs};
            disque.lettre = lettre[0];
          } else {
            throw Refus{u"membre inconnu « %1 » dans « disques »."_qs.arg(Nom(c))};
          }
        });
        f.disques.push_back(disque);
      }
    } else if (cle == "partages") {
      if (!v.is_array() || v.size() > static_cast<size_t>(kPartagesMaxScenarioEssai))
        throw Refus{u"« partages » doit être une liste d'au plus %1 partages."_qs.arg(kPartagesMaxScenarioEssai)};
      f.partages = Noms(v, cle);
    } else if (cle == "defauts") {
      // The keys of this object are request names chosen by the scenario, so they are not checked
      // against a list; only the content of each fault is. A misspelt request is therefore
      // accepted. The pairs keep the order written.
      Objet(v, cle, {}, [&f](const std::string& requete, const Json& d) {
        f.defauts.emplace_back(Nom(requete), DefautSystemeFichiers(d));
      });
    } else {
      throw Refus{u"membre inconnu « %1 » dans « systeme_fichiers »."_qs.arg(Nom(cle))};
    }
  });
  return f;
}

// Fills f.aPropos in place instead of returning a new value, because FichierBase also writes
// "donnees_quantitatives" into the same structure. As members come in written order, assigning a
// whole new aPropos would erase those numbers whenever they came first.
void AProposBase(const Json& valeur, TFichierBaseScenarioEssai& f) {
  Objet(valeur, "a_propos", {}, [&f](const std::string& cle, const Json& v) {
    if (cle == "commentaire") {
      f.aPropos.commentaire = QString::fromStdString(Texte(v, cle));
    } else if (cle == "version") {
      if (!TypeVersion::TryDepuisChaine(QString::fromStdString(Texte(v, cle)), f.aPropos.version))
        throw Refus{u"version incorrecte dans « a_propos »."_qs};
    } else if (cle == "produit") {
      f.aPropos.produit = Enumeration<TypeProduitOrvane>(v, cle);
    } else if (cle == "taille") {
      f.aPropos.taille = QString::fromStdString(Texte(v, cle));
    } else if (cle == "date") {
      f.aPropos.date = QString::fromStdString(Texte(v, cle));
    } else if (cle == "date_modification") {
      if (!v.is_number()) throw Refus{u"« date_modification » doit être un nombre."_qs};
      f.aPropos.dateModification = v.get<double>();
    } else if (cle == "droit_commentaire") {
      f.aPropos.droitCommentaire = Booleen(v, cle);
    } else if (cle == "evenements") {
      if (!v.is_array() || v.size() > static_cast<size_t>(kEvenementsMaxAProposEssai))
        throw Refus{u"« evenements » doit être une liste d'au plus %1 opérations."_qs.arg(kEvenementsMaxAProposEssai)};
      for (const Json& e : v) {
        // The two enumerations get explicit "not assigned" and "undefined" values, so that an
        // entry without "produit" or "genre" does not pass for one that names a real product or
        // application kind.
        TEventBase evenement{.Produit = POV_NONASSIGNE, .Genre = GAI_Indefini};
        Objet(e, cle, {}, [&evenement](const std::string& c, const Json& x) {
          if (c == "automatique") {
            evenement.OperationAutomatique = Booleen(x, c);
          } else if (c == "application") {
            evenement.StrApplicationInfo = QString::fromStdString(Texte(x, c));
          } else if (c == "date") {
            evenement.StrDate = QString::fromStdString(Texte(x, c));
          } else if (c == "libelle") {
            evenement.StrLibelle = QString::fromStdString(Texte(x, c));
          } else if (c == "produit") {
            evenement.Produit = Enumeration<TypeProduitOrvane>(x, c);
          } else if (c == "genre") {
            evenement.Genre = Enumeration<TypeGenreApplicationOrvane>(x, c);
          } else {
            throw Refus{u"membre inconnu « %1 » dans « evenements »."_qs.arg(Nom(c))};
          }
        });
        f.aPropos.evenements.push_back(evenement);
      }
    } else if (cle == "grille") {
      Objet(v, cle, {}, [&f](const std::string& c, const Json& x) {
        if (c == "jours_ouvres") {
          f.aPropos.grille.JoursOuvres = QString::fromStdString(Texte(x, c));
        } else if (c == "premier_jour") {
          f.aPropos.grille.PremierJourSemaine = QString::fromStdString(Texte(x, c));
        } else if (c == "places_par_sequence") {
          f.aPropos.grille.PlacesParSequence = static_cast<uint32_t>(Entier(x, c, 12));
        } else if (c == "sequences_par_jour") {
          f.aPropos.grille.SequencesParJour = static_cast<uint32_t>(Entier(x, c, 1000));
        } else if (c == "pas_horaire") {
          f.aPropos.grille.StrDureePasHoraire = QString::fromStdString(Texte(x, c));
        } else {
          throw Refus{u"membre inconnu « %1 » dans « grille »."_qs.arg(Nom(c))};
        }
      });
    } else {
      throw Refus{u"membre inconnu « %1 » dans « a_propos »."_qs.arg(Nom(cle))};
    }
  });
}

// The only member allowed is "elements", tested by exclusion. The destination has a fixed size, so
// the length check is also what keeps the indexed writes inside it. A shorter list is valid: [4,
// 7] sets the first two elements and leaves the others at their defaults.
THebergementScenarioEssai Hebergement(const Json& valeur) {
  THebergementScenarioEssai h;
  Objet(valeur, "hebergement", {}, [&h](const std::string& cle, const Json& v) {
    if (cle != "elements") throw Refus{u"membre inconnu « %1 » dans « hebergement »."_qs.arg(Nom(cle))};
    if (!v.is_array() || v.size() > h.elements.size())
      throw Refus{u"« elements » doit être une liste d'au plus %1 entiers."_qs.arg(h.elements.size())};
    for (size_t i = 0; i < v.size(); ++i)
      h.elements[i] = static_cast<int32_t>(Entier(v[i], cle, std::numeric_limits<int32_t>::max()));
  });
  return h;
}

TMetadonneesScenarioEssai Metadonnees(const Json& valeur) {
  TMetadonneesScenarioEssai m;
  Objet(valeur, "metadonnees", {"url"}, [&m](const std::string& cle, const Json& v) {
    if (cle == "url") {
      m.url = QString::fromStdString(Texte(v, cle));
    } else if (cle == "url_login") {
      m.urlLogin = QString::fromStdString(Texte(v, cle));
    } else if (cle == "claims") {
      for (const QString& claim : Noms(v, cle)) {
        // A claim is written "name=value" and is cut at the first equals sign, so "a=b=c" gives
        // the name "a" and the value "b=c". Without a sign the whole text is the name and the
        // value is empty; "a=" also gives an empty value.
        const qsizetype egal = claim.indexOf(u'=');
        m.claims.emplace_back(egal < 0 ? claim : claim.left(egal), egal < 0 ? QString() : claim.mid(egal + 1));
      }
      if (m.claims.size() > kMetadonneesMaxScenarioEssai)
        throw Refus{u"« claims » doit être une liste d'au plus %1 noms."_qs.arg(kMetadonneesMaxScenarioEssai)};
    } else {
      throw Refus{u"membre inconnu « %1 » dans « metadonnees »."_qs.arg(Nom(cle))};
    }
  });
  return m;
}

// "statut_echec" takes the same names in the same order as StatutContact, so the two numbers can
// be compared; a change to one list must be made in the other.
TIntegrationDelegationScenarioEssai IntegrationDelegation(const Json& valeur) {
  TIntegrationDelegationScenarioEssai d;
  Objet(valeur, "integration_delegation", {}, [&d](const std::string& cle, const Json& v) {
    if (cle == "metadonnees") {
      if (!v.is_array() || v.size() > kMetadonneesMaxScenarioEssai)
        throw Refus{u"« metadonnees » doit être une liste d'au plus %1 objets."_qs.arg(kMetadonneesMaxScenarioEssai)};
      for (const Json& m : v) d.metadonnees.push_back(Metadonnees(m));
    } else if (cle == "statut_echec") {
      d.statutEchec = Choix(v, cle, {"scs_Inconnu", "scs_Contacte", "scs_EnCours", "scs_Erreur"});
    } else if (cle == "metadata_federation") {
      d.metadataFederation = QString::fromStdString(Texte(v, cle));
    } else {
      throw Refus{u"membre inconnu « %1 » dans « integration_delegation »."_qs.arg(Nom(cle))};
    }
  });
  return d;
}

// The nested objects "socle" and "activation" are flattened into the same structure. Their members
// have separate scopes in the JSON, which is why "message" can appear in both: one goes to
// messageSocle, the other to messageActivation. Each is optional, and so are their members.
TParametresTacheAutoScenarioEssai ParametresTacheAuto(const Json& valeur) {
  TParametresTacheAutoScenarioEssai t;
  Objet(valeur, "parametres_tache_auto", {}, [&](const std::string& cle, const Json& v) {
    if (cle == "principal") {
      // The value is stored unsigned but limited to the largest int32_t, so it can also be handled
      // as a signed number without changing.
      t.principal = static_cast<uint32_t>(Entier(v, cle, std::numeric_limits<int32_t>::max()));
    } else if (cle == "rne") {
      t.rne = TexteOuVide(v, cle);
    } else if (cle == "avec_gestion_site") {
      t.avecGestionSite = Booleen(v, cle);
    } else if (cle == "avec_gestion_eleves") {
      t.avecGestionEleves = Booleen(v, cle);
    } else if (cle == "etablissements") {
      t.etablissements = Noms(v, cle);
    } else if (cle == "socle_actif") {
      t.socleActif = QString::fromStdString(Texte(v, cle));
    } else if (cle == "socle") {
      Objet(v, cle, {}, [&](const std::string& k, const Json& x) {
        if (k == "erreur") {
          // The position must match the error's number, so "EEE_Reserve5" has to stay to hold
          // place 5: it makes "EEE_EchecCommunicationSweb" 6 and "EEE_RestrictionDepartement" 9.
          // Removing it would shift the four names after it.
          t.erreurSocle = Choix(x, k,
                                {"EEE_OK", "EEE_ENTAucun", "EEE_ErreurInterneXml", "EEE_ClientNonRenseigne",
                                 "EEE_RNENonRenseigne", "EEE_Reserve5", "EEE_EchecCommunicationSweb",
                                 "EEE_MauvaiseReponseSweb", "EEE_ENTNonAutorise", "EEE_RestrictionDepartement"});
        } else if (k == "autorisation") {
          t.autorisation = Booleen(x, k);
        } else if (k == "url") {
          t.urlSocle = TexteOuVide(x, k);
        } else if (k == "url_modifiable") {
          t.urlModifiable = Booleen(x, k);
        } else if (k == "message") {
          t.messageSocle = TexteOuVide(x, k);
        } else {
          throw Refus{u"membre inconnu « %1 » dans « socle »."_qs.arg(Nom(k))};
        }
      });
    } else if (cle == "activation") {
      Objet(v, cle, {}, [&](const std::string& k, const Json& x) {
        if (k == "possible") {
          t.activationPossible = Booleen(x, k);
        } else if (k == "titre") {
          t.titreActivation = TexteOuVide(x, k);
        } else if (k == "message") {
          t.messageActivation = TexteOuVide(x, k);
        } else {
          throw Refus{u"membre inconnu « %1 » dans « activation »."_qs.arg(Nom(k))};
        }
      });
    } else if (cle == "base_client") {
      t.baseClient = Booleen(v, cle);
    } else if (cle == "refus") {
      t.refus = Noms(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « parametres_tache_auto »."_qs.arg(Nom(cle))};
    }
  });
  return t;
}

// The version is given as a list of numbers, [2025, 1, 3] and not "2025.1.3". The list may be
// empty, and each number may use the whole uint32_t range.
std::vector<uint32_t> NumerosVersion(const Json& valeur, const std::string& cle) {
  if (!valeur.is_array() || valeur.size() > kNumerosVersionMaxScenarioEssai)
    throw Refus{
        u"« %1 » doit être une liste d'au plus %2 nombres."_qs.arg(Nom(cle)).arg(kNumerosVersionMaxScenarioEssai)};
  std::vector<uint32_t> numeros;
  for (const Json& numero : valeur)
    numeros.push_back(static_cast<uint32_t>(Entier(numero, cle, std::numeric_limits<uint32_t>::max())));
  return numeros;
}

TMajScenarioEssai Maj(const Json& valeur) {
  TMajScenarioEssai m;
  Objet(valeur, "maj", {}, [&](const std::string& cle, const Json& v) {
    if (cle == "options") {
      if (!v.is_array()) throw Refus{u"« options » doit être une liste de noms."_qs};
      // Clears the defaults first, so that the list given is the complete set: an empty list means
      // no option, whereas leaving out "options" keeps the default ones.
      m.options = 0;
      // Each option sets the bit of its position: "osmMajAutomatique" is 1, "osmMajHeureFixe" 2
      // and "osmDerniereVersion" 4. The first and last together give 5. Naming an option twice
      // changes nothing, as the bits are combined with OR.
      for (const Json& option : v)
        m.options |= static_cast<uint8_t>(
            1u << Choix(option, cle, {"osmMajAutomatique", "osmMajHeureFixe", "osmDerniereVersion"}));
    } else if (cle == "heure") {
      m.heure = static_cast<int32_t>(Entier(v, cle, 1439));
    } else if (cle == "demarrage") {
      m.demarrage = Booleen(v, cle);
    } else if (cle == "connecte") {
      m.connecte = Booleen(v, cle);
    } else if (cle == "meilleure_version") {
      m.meilleureVersion = NumerosVersion(v, cle);
    } else if (cle == "derniere_version") {
      m.derniereVersion = NumerosVersion(v, cle);
    } else if (cle == "disponible") {
      m.disponible = Booleen(v, cle);
    } else if (cle == "autres_clients") {
      m.autresClients = static_cast<int32_t>(Entier(v, cle, std::numeric_limits<int32_t>::max()));
    } else if (cle == "internet") {
      m.internet = Booleen(v, cle);
    } else if (cle == "droit_ecriture") {
      m.droitEcriture = Booleen(v, cle);
    } else if (cle == "journal") {
      m.journal = TexteOuVide(v, cle);
    } else if (cle == "arret_possible") {
      m.arretPossible = Booleen(v, cle);
    } else if (cle == "raison_refus") {
      m.raisonRefus = TexteOuVide(v, cle);
    } else if (cle == "refus") {
      m.refus = Noms(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « maj »."_qs.arg(Nom(cle))};
    }
  });
  return m;
}

// Login modes by their value names.
std::vector<uint8_t> ModesDeLogin(const Json& valeur, const std::string& cle) {
  std::vector<uint8_t> modes;
  // Noms has turned the elements into QString while Choix expects a JSON value, hence the wrapping
  // of each name in a temporary one. The message of a refusal names the list, not the element.
  // Order and duplicates are kept.
  for (const QString& nom : Noms(valeur, cle))
    modes.push_back(
        Choix(Json(nom.toStdString()), cle, {"ML_ModeAdministratif", "ML_ModeEnseignant", "ML_VieScolaire"}));
  return modes;
}

// Space ordinals (0 to 255).
std::vector<uint8_t> Ordinaux(const Json& valeur, const std::string& cle) {
  // 256 is the number of distinct values that fit in a uint8_t, so a list without repeats is never
  // too long. Repeats are not looked for.
  if (!valeur.is_array() || valeur.size() > 256) throw Refus{u"« %1 » doit être une liste d'entiers."_qs.arg(Nom(cle))};
  std::vector<uint8_t> ordinaux;
  for (const Json& o : valeur) ordinaux.push_back(static_cast<uint8_t>(Entier(o, cle, 255)));
  return ordinaux;
}

// The position gives the protocol number, from 0 for "daAucune" to 4 for "daSAML". The
// delegations, their settings and the read-only list all come through here, so their numbers
// agree.
uint8_t Protocole(const Json& valeur, const std::string& cle) {
  return Choix(valeur, cle, {"daAucune", "daCAS", "daWsFed", "daEduConnect", "daSAML"});
}

uint8_t StatutContact(const Json& valeur, const std::string& cle) {
  return Choix(valeur, cle, {"scs_Inconnu", "scs_Contacte", "scs_EnCours", "scs_Erreur"});
}

// "protocole" is the only required member, since it decides which kind of settings this is. An
// absent "id" keeps the default GUID; nothing here checks that identifiers differ between entries.
TParametresDelegationScenarioEssai ParametresDelegation(const Json& valeur) {
  TParametresDelegationScenarioEssai p;
  Objet(valeur, "parametres", {"protocole"}, [&p](const std::string& cle, const Json& v) {
    if (cle == "protocole") {
      p.protocole = Protocole(v, cle);
    } else if (cle == "id") {
      p.id = Guid(v, cle);
    } else if (cle == "nom") {
      p.nom = QString::fromStdString(Texte(v, cle));
    } else if (cle == "actif") {
      p.actif = Booleen(v, cle);
    } else if (cle == "url_service") {
      p.urlService = QString::fromStdString(Texte(v, cle));
    } else if (cle == "modes") {
      p.modes = ModesDeLogin(v, cle);
    } else if (cle == "espaces") {
      p.espaces = Ordinaux(v, cle);
    } else if (cle == "statut") {
      p.statut = StatutContact(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « parametres »."_qs.arg(Nom(cle))};
    }
  });
  return p;
}

TDelegationScenarioEssai DelegationScenario(const Json& valeur) {
  TDelegationScenarioEssai d;
  Objet(valeur, "delegations", {"protocole"}, [&d](const std::string& cle, const Json& v) {
    if (cle == "protocole") {
      d.protocole = Protocole(v, cle);
    } else if (cle == "modes") {
      d.modes = ModesDeLogin(v, cle);
    } else if (cle == "espaces") {
      d.espaces = Ordinaux(v, cle);
    } else if (cle == "plusieurs") {
      d.plusieurs = Booleen(v, cle);
    } else if (cle == "url_service") {
      d.urlService = QString::fromStdString(Texte(v, cle));
    } else {
      throw Refus{u"membre inconnu « %1 » dans « delegations »."_qs.arg(Nom(cle))};
    }
  });
  return d;
}

// Gathers the delegations and, separately, their settings. The two lists are read independently,
// each with its own limit, and no correspondence between them is checked, neither in length nor in
// protocol.
TGestionDelegationsScenarioEssai GestionDelegations(const Json& valeur) {
  TGestionDelegationsScenarioEssai g;
  Objet(valeur, "gestion_delegations", {}, [&g](const std::string& cle, const Json& v) {
    if (cle == "empreinte") {
      g.empreinte = QString::fromStdString(Texte(v, cle));
    } else if (cle == "metadata_federation") {
      g.metadataFederation = QString::fromStdString(Texte(v, cle));
    } else if (cle == "statut_creation") {
      g.statutCreation = StatutContact(v, cle);
    } else if (cle == "refus") {
      // Maps a method name to the text of its refusal. Method names are free: a wrong one is
      // accepted here. Only an empty or non-text refusal is an error.
      Objet(v, cle, {}, [&g](const std::string& methode, const Json& texte) {
        g.refus.emplace_back(Nom(methode), QString::fromStdString(Texte(texte, methode)));
      });
    } else if (cle == "premiere_lecture_seule") {
      for (const QString& nom : Noms(v, cle)) g.premiereLectureSeule.push_back(Protocole(Json(nom.toStdString()), cle));
    } else if (cle == "delegations") {
      if (!v.is_array() || v.size() > kDelegationsMaxScenarioEssai)
        throw Refus{u"« delegations » doit être une liste d'au plus %1 objets."_qs.arg(kDelegationsMaxScenarioEssai)};
      for (const Json& d : v) g.delegations.push_back(DelegationScenario(d));
    } else if (cle == "parametres") {
      if (!v.is_array() || v.size() > kDelegationsMaxScenarioEssai)
        throw Refus{u"« parametres » doit être une liste d'au plus %1 objets."_qs.arg(kDelegationsMaxScenarioEssai)};
      for (const Json& p : v) g.parametres.push_back(ParametresDelegation(p));
    } else {
      throw Refus{u"membre inconnu « %1 » dans « gestion_delegations »."_qs.arg(Nom(cle))};
    }
  });
  return g;
}

// Nothing is required here. The text fields must be non-empty when present, so an empty one can
// only mean that it was not given. Two sections share f.aPropos: "a_propos" and
// "donnees_quantitatives", each of which writes its own part and may come first.
TFichierBaseScenarioEssai FichierBase(const Json& valeur) {
  TFichierBaseScenarioEssai f;
  Objet(valeur, "fichier_base", {}, [&f](const std::string& cle, const Json& v) {
    if (cle == "chargee") {
      f.chargee = Booleen(v, cle);
    } else if (cle == "nom") {
      f.nom = QString::fromStdString(Texte(v, cle));
    } else if (cle == "modifiee") {
      f.modifiee = Booleen(v, cle);
    } else if (cle == "version") {
      f.version = QString::fromStdString(Texte(v, cle));
      // Parsed only to check that it is readable and has at least one number; the text is what is
      // kept.
      TypeVersion version;
      if (!TypeVersion::TryDepuisChaine(f.version, version) || version.Numeros.empty())
        throw Refus{u"version incorrecte « %1 » dans « fichier_base »."_qs.arg(f.version)};
    } else if (cle == "max_memorisees") {
      f.maxMemorisees = static_cast<int32_t>(Entier(v, cle, kDernieresBasesMaxEssai));
    } else if (cle == "max_visibles") {
      f.maxVisibles = static_cast<int32_t>(Entier(v, cle, kDernieresBasesMaxEssai));
    } else if (cle == "dernieres") {
      if (!v.is_array() || v.size() > static_cast<size_t>(kDernieresBasesMaxEssai))
        throw Refus{u"« dernieres » doit être une liste d'au plus %1 noms."_qs.arg(kDernieresBasesMaxEssai)};
      f.dernieres = Noms(v, cle);
    } else if (cle == "traces") {
      f.traces = QString::fromStdString(Texte(v, cle));
    } else if (cle == "carte") {
      f.carte = QString::fromStdString(Texte(v, cle));
    } else if (cle == "etablissement") {
      f.etablissement = QString::fromStdString(Texte(v, cle));
    } else if (cle == "rne") {
      f.rne = QString::fromStdString(Texte(v, cle));
    } else if (cle == "decompacter") {
      f.decompacter = Booleen(v, cle);
    } else if (cle == "exemples_du_poste") {
      f.exemplesDuPoste = Booleen(v, cle);
    } else if (cle == "taille_max_copie") {
      f.tailleMaxCopie = Entier(v, cle, std::numeric_limits<int64_t>::max());
    } else if (cle == "annexes_pertinentes") {
      // The limit is 131071, which is seventeen bits set to 1, so any combination of those
      // seventeen flags is accepted.
      f.annexesPertinentes = static_cast<int32_t>(Entier(v, cle, (1 << 17) - 1));
    } else if (cle == "refus") {
      if (!v.is_array() || v.size() > static_cast<size_t>(kRefusMaxFichierBaseEssai))
        throw Refus{u"« refus » doit être une liste d'au plus %1 refus."_qs.arg(kRefusMaxFichierBaseEssai)};
      for (const Json& r : v) {
        // The method is kept apart from the refusal because it is the key under which refusals are
        // grouped; it is not a field of TRefusFichierBaseScenarioEssai.
        QString methode;
        TRefusFichierBaseScenarioEssai un;
        Objet(r, cle, {"methode", "classe"}, [&un, &methode](const std::string& c, const Json& x) {
          if (c == "methode") {
            methode = QString::fromStdString(Texte(x, c));
          } else if (c == "classe") {
            un.classe = QString::fromStdString(Texte(x, c));
          } else if (c == "message") {
            un.message = QString::fromStdString(Texte(x, c));
          } else if (c == "titre") {
            un.titre = QString::fromStdString(Texte(x, c));
          } else if (c == "version_fichier") {
            un.versionFichier = QString::fromStdString(Texte(x, c));
          } else if (c == "version_hebergee") {
            un.versionHebergee = QString::fromStdString(Texte(x, c));
          } else {
            throw Refus{u"membre inconnu « %1 » dans « refus »."_qs.arg(Nom(c))};
          }
        });
        // Refusals are grouped by method, in the order each method first appears, and keep their
        // written order within a group. Refusals for A, B and A again give A with the first and
        // third, then B with the second, so a method can have a series of successive refusals. The
        // limit above counts the refusals of all methods together.
        auto suite =
            std::find_if(f.refus.begin(), f.refus.end(), [&methode](const auto& m) { return m.first == methode; });
        // insert returns the iterator to the new group, and it must be taken: adding an element
        // may move the container's contents and leave the old iterator unusable.
        if (suite == f.refus.end()) suite = f.refus.insert(f.refus.end(), {methode, {}});
        suite->second.push_back(un);
      }
    } else if (cle == "a_propos") {
      AProposBase(v, f);
    } else if (cle == "donnees_quantitatives") {
      if (!v.is_array() || v.size() > static_cast<size_t>(kNombreDonneesQuantitativesBaseKel))
        throw Refus{u"« donnees_quantitatives » doit être une liste d'au plus %1 entiers."_qs.arg(
            kNombreDonneesQuantitativesBaseKel)};
      // Values are placed by position, and the length check above bounds the index. A shorter list
      // leaves the remaining values at their defaults; to set the third one, the first two have to
      // be written as well.
      for (size_t i = 0; i < v.size(); ++i)
        f.aPropos.donnees.Valeurs[i] = static_cast<int32_t>(Entier(v[i], cle, std::numeric_limits<int32_t>::max()));
    } else {
      throw Refus{u"membre inconnu « %1 » dans « fichier_base »."_qs.arg(Nom(cle))};
    }
  });
  return f;
}

// A signed 32-bit integer.
int32_t Entier32(const Json& valeur, const std::string& cle) {
  if (!valeur.is_number_integer() || valeur.get<int64_t>() < INT32_MIN || valeur.get<int64_t>() > INT32_MAX)
    throw Refus{u"« %1 » doit être un entier signé de 32 bits."_qs.arg(Nom(cle))};
  return static_cast<int32_t>(valeur.get<int64_t>());
}

// Accepts 3 as well as 3.5, since the library counts both as numbers. Unlike Entier it has no
// range, so negative values pass.
double Reel(const Json& valeur, const std::string& cle) {
  if (!valeur.is_number()) throw Refus{u"« %1 » doit être un nombre."_qs.arg(Nom(cle))};
  return valeur.get<double>();
}

// Serves both "archivage" and "defauts_archivage"; nom is the one being read and appears in the
// messages. A default is not applied to the current settings here: the two structures are filled
// separately.
TypeParametresArchivage ParametresArchivage(const Json& valeur, const std::string& nom) {
  // The braces value-initialize the structure, so that plain numbers and booleans missing from the
  // scenario are zero or false and not indeterminate.
  TypeParametresArchivage a{};
  Objet(valeur, nom, {}, [&a, &nom](const std::string& cle, const Json& v) {
    if (cle == "actif") {
      a.ArchivageActif = Booleen(v, cle);
    } else if (cle == "heure") {
      a.HeureArchivage = Reel(v, cle);
    } else if (cle == "nombre") {
      a.NombreArchivesMax = Entier32(v, cle);
    } else if (cle == "repertoire") {
      a.RepertoireArchivage = QString::fromStdString(Texte(v, cle));
    } else if (cle == "prochain") {
      a.DateProchainArchivage = Reel(v, cle);
    } else if (cle == "photos") {
      a.AvecPhoto = Booleen(v, cle);
    } else if (cle == "documents_joints") {
      a.AvecDocJoint = Booleen(v, cle);
    } else if (cle == "lettres") {
      a.AvecLettreEnvoyee = Booleen(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « %2 »."_qs.arg(Nom(cle), Nom(nom))};
    }
  });
  return a;
}

TypeParametresSauvegarde ParametresSauvegarde(const Json& valeur, const std::string& nom) {
  TypeParametresSauvegarde p{};
  Objet(valeur, nom, {}, [&p, &nom](const std::string& cle, const Json& v) {
    if (cle == "active") {
      p.SauvegardeActive = Booleen(v, cle);
    } else if (cle == "frequence") {
      p.FrequenceSauvegarde = Entier32(v, cle);
    } else if (cle == "repertoire") {
      p.RepertoireSauvegarde = QString::fromStdString(Texte(v, cle));
    } else if (cle == "compteur") {
      p.CompteurDerniereSauvegarde = Entier32(v, cle);
    } else if (cle == "derniere") {
      p.DateDerniereSauvegarde = Reel(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « %2 »."_qs.arg(Nom(cle), Nom(nom))};
    }
  });
  return p;
}

// The current settings and their defaults are four independent objects, each optional. The
// refusals are again keyed by free method names, as in the delegations.
TArchivageSauvegardeScenarioEssai ArchivageSauvegarde(const Json& valeur) {
  TArchivageSauvegardeScenarioEssai a;
  Objet(valeur, "archivage_sauvegarde", {}, [&a](const std::string& cle, const Json& v) {
    if (cle == "archivage") {
      a.archivage = ParametresArchivage(v, cle);
    } else if (cle == "sauvegarde") {
      a.sauvegarde = ParametresSauvegarde(v, cle);
    } else if (cle == "defauts_archivage") {
      a.archivageDefaut = ParametresArchivage(v, cle);
    } else if (cle == "defauts_sauvegarde") {
      a.sauvegardeDefaut = ParametresSauvegarde(v, cle);
    } else if (cle == "contexte_sav") {
      a.contexteSAV = Booleen(v, cle);
    } else if (cle == "repertoire_archivage_ok") {
      a.repertoireArchivageOK = Booleen(v, cle);
    } else if (cle == "repertoire_sauvegarde_ok") {
      a.repertoireSauvegardeOK = Booleen(v, cle);
    } else if (cle == "refus") {
      Objet(v, cle, {}, [&a](const std::string& methode, const Json& texte) {
        a.refus.emplace_back(Nom(methode), QString::fromStdString(Texte(texte, methode)));
      });
    } else {
      throw Refus{u"membre inconnu « %1 » dans « archivage_sauvegarde »."_qs.arg(Nom(cle))};
    }
  });
  return a;
}

// Any text, empty included.
QString TexteLibre(const Json& valeur, const std::string& cle) {
  if (!valeur.is_string()) throw Refus{u"« %1 » doit être un texte."_qs.arg(Nom(cle))};
  return QString::fromStdString(valeur.get<std::string>());
}

// Used for the server's own configuration and for that of each profile. It starts from
// ConfigSmtpParDefaut and not from an empty structure, so a scenario states only what differs from
// the defaults. The OAuth members are written at the same level as the others although they are
// stored in a nested structure.
TypeConfigSmtp ConfigSmtp(const Json& valeur, const std::string& nom) {
  TypeConfigSmtp c = ConfigSmtpParDefaut();
  // A reference to the part inside c, so what is written through o is already in the configuration
  // returned.
  TypeConfigOAuthSmtp& o = c.ConfigOAuth;
  Objet(valeur, nom, {}, [&c, &o, &nom](const std::string& cle, const Json& v) {
    if (cle == "serveur") {
      c.NomServeur = TexteLibre(v, cle);
    } else if (cle == "port") {
      c.PortTcpServeur = static_cast<uint16_t>(Entier(v, cle, 65535));
    } else if (cle == "authentification") {
      c.AvecAuthentification = Booleen(v, cle);
    } else if (cle == "genre") {
      // The conversion writes straight into the field and reports failure by its return value. A
      // failure throws, so whatever it left there is never used. "scenario" below works in the
      // same way.
      if (!TexteVersGenreAuthentificationSmtp(TexteLibre(v, cle), c.GenreAuthentification))
        throw Refus{u"« genre » doit être « IdentifiantMotDePasse » ou « OAuth »."_qs};
    } else if (cle == "identifiant") {
      // Logins, passwords and tokens are given in clear in the scenario and wrapped by Create,
      // because the configuration holds them in types of their own. An empty text is allowed for
      // each.
      c.Identifiant = TypeLoginChiffre::Create(TexteLibre(v, cle));
    } else if (cle == "mot_de_passe") {
      c.MotDePasse = TypeMotDePasseChiffre::Create(TexteLibre(v, cle));
    } else if (cle == "scenario") {
      if (!TexteVersScenarioOAuth(TexteLibre(v, cle), o.Scenario))
        throw Refus{u"« scenario » doit être « CodeGrant » ou « DeviceGrant »."_qs};
    } else if (cle == "id_client") {
      o.IdClient = TypeLoginChiffre::Create(TexteLibre(v, cle));
    } else if (cle == "secret_client") {
      o.SecretClient = TypeMotDePasseChiffre::Create(TexteLibre(v, cle));
    } else if (cle == "point_autorisation") {
      o.PointTermAutorisation = TexteLibre(v, cle);
    } else if (cle == "point_jeton") {
      o.PointTermJeton = TexteLibre(v, cle);
    } else if (cle == "point_peripherique") {
      o.PointTermPeripherique = TexteLibre(v, cle);
    } else if (cle == "etendue") {
      o.Etendue = TexteLibre(v, cle);
    } else if (cle == "pkce") {
      o.Pkce = Booleen(v, cle);
    } else if (cle == "avec_jetons") {
      o.AvecJetons = Booleen(v, cle);
    } else if (cle == "jeton_acces") {
      o.JetonAcces = TypeMotDePasseChiffre::Create(TexteLibre(v, cle));
    } else if (cle == "jeton_actualisation") {
      o.JetonActualisation = TypeMotDePasseChiffre::Create(TexteLibre(v, cle));
    } else if (cle == "expiration") {
      o.ExpirationJetonAcces = Entier(v, cle, std::numeric_limits<int64_t>::max());
    } else if (cle == "tls_implicite") {
      c.TLSImplicite = Booleen(v, cle);
    } else if (cle == "sans_chiffrement") {
      c.SansChiffrement = Booleen(v, cle);
    } else if (cle == "anciennes_versions_tls") {
      c.AccepterAnciennesVersionsTLS = Booleen(v, cle);
    } else if (cle == "delai") {
      c.TimeOut = Entier(v, cle, std::numeric_limits<int64_t>::max());
    } else if (cle == "confirmes") {
      c.Confirmes = Booleen(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « %2 »."_qs.arg(Nom(cle), Nom(nom))};
    }
  });
  // Has to come after the members are read, as it works on the configuration with the scenario's
  // values already in place.
  InitialiserValeursChiffrees(c);
  return c;
}

TypeInfosEnvoiMailServeur InfosEnvoiMailServeur(const Json& valeur) {
  TypeInfosEnvoiMailServeur i{};
  Objet(valeur, "infos", {}, [&i](const std::string& cle, const Json& v) {
    if (cle == "api_possible") {
      i.EnvoiMailParApiPossible = Booleen(v, cle);
    } else if (cle == "api") {
      i.EnvoiMailParApi = Booleen(v, cle);
    } else if (cle == "nom_expediteur") {
      i.NomExpediteurServeur = TexteLibre(v, cle);
    } else if (cle == "adresse_api") {
      i.AdresseExpediteurServeurApi = TexteLibre(v, cle);
    } else if (cle == "adresse_smtp") {
      i.AdresseExpediteurServeurSmtp = TexteLibre(v, cle);
    } else if (cle == "domaine_smtp") {
      i.DomaineServeurSmtp = TexteLibre(v, cle);
    } else if (cle == "domaines_autorises") {
      i.ListeDomainesAutorises = TexteLibre(v, cle);
    } else if (cle == "protection_desactivee") {
      i.DesactivationProtectionDomaineNonAutorise = Booleen(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « infos »."_qs.arg(Nom(cle))};
    }
  });
  return i;
}

TypeProfilMessagerie ProfilMessagerie(const Json& valeur) {
  TypeProfilMessagerie p{};
  // The braces above do not give the SMTP defaults, so they are set here for a profile without
  // "config". When "config" is present it replaces this value entirely, and ConfigSmtp itself
  // starts from the same defaults.
  p.ConfigSmtp = ConfigSmtpParDefaut();
  Objet(valeur, "profils", {"identifiant"}, [&p](const std::string& cle, const Json& v) {
    if (cle == "identifiant") {
      p.Identifiant = QString::fromStdString(Texte(v, cle));
    } else if (cle == "nom") {
      p.Nom = TexteLibre(v, cle);
    } else if (cle == "config") {
      p.ConfigSmtp = ConfigSmtp(v, cle);
    } else {
      throw Refus{u"membre inconnu « %1 » dans « profils »."_qs.arg(Nom(cle))};
    }
  });
  return p;
}

// The test delay belongs to the scenario and not to the structure returned, hence the reference
// parameter. It is written only when "test" has "retard_ms"; otherwise the caller's value stays as
// it was.
TDonneesConfigurationSmtpEssai ConfigurationSmtp(const Json& valeur, int64_t& retardTest) {
  TDonneesConfigurationSmtpEssai c;
  Objet(valeur, "configuration_smtp", {}, [&c, &retardTest](const std::string& cle, const Json& v) {
    if (cle == "config") {
      c.config = ConfigSmtp(v, cle);
    } else if (cle == "envoi_possible") {
      c.envoiServeurPossible = Booleen(v, cle);
    } else if (cle == "notifications") {
      c.notifications = Booleen(v, cle);
    } else if (cle == "infos") {
      c.infos = InfosEnvoiMailServeur(v);
    } else if (cle == "adresses_incorrectes") {
      // The bytes travel in base 64 because JSON text cannot carry arbitrary binary data. The
      // option makes any invalid character an error; by default Qt would skip it and decode the
      // rest, giving different bytes without a word. Texte has already refused an empty value.
      const auto octets = QByteArray::fromBase64Encoding(QByteArray::fromStdString(Texte(v, cle)),
                                                         QByteArray::AbortOnBase64DecodingErrors);
      if (!octets) throw Refus{u"« adresses_incorrectes » doit être en base 64."_qs};
      c.adressesIncorrectes = *octets;
    } else if (cle == "archives_bee") {
      c.emplacementArchivesBEE = TexteLibre(v, cle);
    } else if (cle == "monofichier_precedent") {
      c.emplacementMonofichierPrecedent = TexteLibre(v, cle);
    } else if (cle == "bee_vide") {
      c.beeVide = Booleen(v, cle);
    } else if (cle == "profils") {
      if (!v.is_array() || v.size() > static_cast<size_t>(kProfilsMaxScenarioEssai))
        throw Refus{u"« profils » doit être une liste d'au plus %1 profils."_qs.arg(kProfilsMaxScenarioEssai)};
      for (const Json& p : v) c.profils.push_back(ProfilMessagerie(p));
    } else if (cle == "test") {
      Objet(v, cle, {}, [&c, &retardTest](const std::string& membre, const Json& t) {
        if (membre == "erreur") {
          c.erreurTest = QString::fromStdString(Texte(t, membre));
        } else if (membre == "retard_ms") {
          retardTest = Entier(t, membre, kRetardMaxServeurEssai);
        } else if (membre == "trace") {
          c.traceTest = TexteLibre(t, membre);
        } else {
          throw Refus{u"membre inconnu « %1 » dans « test »."_qs.arg(Nom(membre))};
        }
      });
    } else if (cle == "envoi_reel") {
      c.envoiReel = Booleen(v, cle);
    } else if (cle == "journal_envoi") {
      c.journalEnvoi = TexteLibre(v, cle);
    } else if (cle == "refus") {
      Objet(v, cle, {}, [&c](const std::string& methode, const Json& texte) {
        c.refus[Nom(methode)] = QString::fromStdString(Texte(texte, methode));
      });
    } else {
      throw Refus{u"membre inconnu « %1 » dans « configuration_smtp »."_qs.arg(Nom(cle))};
    }
  });
  return c;
}

// The second half of Lire's chain, kept apart for the services of the administered server. It
// returns false without touching s when the name is not one of its own, and Lire then refuses the
// member. A true means that the value has been read and stored; a bad value throws as elsewhere.
bool LireServeurAdministre(const std::string& cle, const Json& valeur, TScenarioEssai& s) {
  if (cle == "options_dynamiques") {
    s.optionsDynamiques = QString::fromStdString(Texte(valeur, cle));
  } else if (cle == "journaux") {
    if (!valeur.is_array() || valeur.size() > static_cast<size_t>(kJournauxMaxScenarioEssai))
      throw Refus{u"« journaux » doit être une liste d'au plus %1 journaux."_qs.arg(kJournauxMaxScenarioEssai)};
    for (const Json& j : valeur) s.journaux.push_back(Journal(j));
  } else if (cle == "fichier_appels") {
    s.fichierAppels = QString::fromStdString(Texte(valeur, cle));
  } else if (cle == "avis") {
    if (!valeur.is_array() || valeur.size() > static_cast<size_t>(kAvisMaxScenarioEssai))
      throw Refus{u"« avis » doit être une liste d'au plus %1 avis."_qs.arg(kAvisMaxScenarioEssai)};
    for (const Json& a : valeur) s.avis.push_back(Avis(a));
  } else if (cle == "identite") {
    s.identite = Identite(valeur);
  } else if (cle == "authentification") {
    s.authentification = Authentification(valeur);
  } else if (cle == "utilisateurs_connectes") {
    if (!valeur.is_array() || valeur.size() > static_cast<size_t>(kUtilisateursConnectesMaxEssai))
      throw Refus{u"« utilisateurs_connectes » doit être une liste d'au plus %1 lignes."_qs.arg(
          kUtilisateursConnectesMaxEssai)};
    // The rank is the number of rows already stored plus one, so the rows get 1, 2, 3 in written
    // order. It is computed before the new row is added.
    for (const Json& u : valeur)
      s.utilisateursConnectes.push_back(
          UtilisateurConnecte(u, static_cast<uint32_t>(s.utilisateursConnectes.size()) + 1));
  } else if (cle == "utilisateurs_connectes_generes") {
    // This bound covers the generated rows alone. The total with the rows written out is checked
    // in LireScenarioEssai, since either member may come first and the other is not yet known
    // here.
    s.utilisateursConnectesGeneres = static_cast<int32_t>(Entier(valeur, cle, kUtilisateursConnectesMaxEssai));
  } else if (cle == "serveur_mode_exclusif") {
    s.serveurModeExclusif = Booleen(valeur, cle);
  } else if (cle == "rapport_erreur_auto") {
    s.rapportErreurAuto = Booleen(valeur, cle);
  } else if (cle == "refus_rapport_erreur") {
    s.refusRapportErreur = QString::fromStdString(Texte(valeur, cle));
  } else if (cle == "journal_operations") {
    s.journalOperations = QString::fromStdString(Texte(valeur, cle));
  } else if (cle == "messages_serveur") {
    if (!valeur.is_array() || valeur.size() > static_cast<size_t>(kMessagesServeurMaxScenarioEssai))
      throw Refus{
          u"« messages_serveur » doit être une liste d'au plus %1 messages."_qs.arg(kMessagesServeurMaxScenarioEssai)};
    for (const Json& m : valeur) s.messagesServeur.push_back(MessageServeur(m));
  } else if (cle == "securite") {
    s.securite = Securite(valeur);
  } else if (cle == "systeme_fichiers") {
    s.systemeFichiers = SystemeFichiers(valeur);
  } else if (cle == "publication") {
    s.publication = Publication(valeur);
  } else if (cle == "administration_distance") {
    s.administrationDistance = AdministrationDistance(valeur);
  } else if (cle == "fichier_base") {
    s.fichierBase = FichierBase(valeur);
  } else if (cle == "archivage_sauvegarde") {
    s.archivageSauvegarde = ArchivageSauvegarde(valeur);
  } else if (cle == "hebergement") {
    s.hebergement = Hebergement(valeur);
  } else if (cle == "configuration_smtp") {
    s.configurationSmtp = ConfigurationSmtp(valeur, s.retardTestSmtpMillisecondes);
  } else if (cle == "integration_delegation") {
    s.integrationDelegation = IntegrationDelegation(valeur);
  } else if (cle == "parametres_tache_auto") {
    s.parametresTacheAuto = ParametresTacheAuto(valeur);
  } else if (cle == "gestion_delegations") {
    s.gestionDelegations = GestionDelegations(valeur);
  } else if (cle == "maj") {
    s.maj = Maj(valeur);
  } else {
    return false;
  }
  return true;
}

// Walks the root once, in written order, so no member may depend on another having been read;
// rules that involve two members are checked afterwards by LireScenarioEssai. A section may be
// given even when "services" does not list its service. It is then read and checked all the same,
// and functions such as CompteScenarioEssai look at the list before using it.
void Lire(const Json& racine, TScenarioEssai& s) {
  if (!racine.is_object()) throw Refus{u"le scénario doit être un objet JSON."_qs};
  for (auto it = racine.begin(); it != racine.end(); ++it) {
    const std::string& cle = it.key();
    const Json& valeur = it.value();
    if (cle == "services") {
      s.services = Noms(valeur, cle);
      // The names are stored first and checked after; an unknown one throws, and the scenario
      // being filled is then discarded. An empty list is valid and means no service.
      for (const QString& nom : s.services)
        if (!ServiceEssaiDeNom(nom)) throw Refus{u"service inconnu « %1 »."_qs.arg(nom)};
    } else if (cle == "defauts") {
      // The names are gathered into one set of faults, where Ajouter tells whether it took the
      // name.
      for (const QString& nom : Noms(valeur, cle))
        if (!s.defauts.Ajouter(nom)) throw Refus{u"défaut inconnu « %1 »."_qs.arg(nom)};
    } else if (cle == "retard_ms") {
      s.retardMillisecondes = Entier(valeur, cle, kRetardMaxServeurEssai);
    } else if (cle == "sans_reponse") {
      s.sansReponse = Noms(valeur, cle);
    } else if (cle == "guid_fixes") {
      s.guidFixes = Booleen(valeur, cle);
    } else if (cle == "notifications") {
      if (!valeur.is_array()) throw Refus{u"« notifications » doit être une liste d'objets."_qs};
      for (const Json& element : valeur) s.notifications.push_back(Notification(element));
    } else if (cle == "rappel_differe_ms") {
      s.rappelDiffereMillisecondes = Entier(valeur, cle, kRetardMaxServeurEssai);
    } else if (cle == "blocage") {
      s.blocage = Blocage(valeur);
    } else if (cle == "declaration") {
      s.declaration = Declaration(valeur);
    } else if (!LireServeurAdministre(cle, valeur, s)) {
      // Reached only when LireServeurAdministre has returned false too. That call is the last
      // condition of the chain and does the reading itself, so it must stay last.
      throw Refus{u"membre inconnu « %1 »."_qs.arg(Nom(cle))};
    }
  }
}

}  // namespace

// Writes the number as eight hexadecimal digits at the head of a fixed GUID, so that the same
// window always has the same identifier: 10 gives {0000000a-0000-4000-8000-00000000A715}. The cast
// to unsigned keeps the width at eight digits for a negative number as well, -1 giving ffffffff.
TGUID IdentifiantFenetreAvisEssai(int32_t fenetre) {
  return TGUID::FromString(
      u"{%1-0000-4000-8000-00000000A715}"_qs.arg(static_cast<uint32_t>(fenetre), 8, 16, QChar(u'0')));
}

// Gives the login to use with the scenario, or an empty text when the authentication service is
// not listed or has no user. The silent user is preferred: with users 5 "a" and 7 "b" and a silent
// identifier of 7 the result is "b"; with an identifier of 9, which nobody has, it is "a", the
// first user.
QString CompteScenarioEssai(const TScenarioEssai& scenario) {
  const TAuthentificationScenarioEssai& a = scenario.authentification;
  if (!scenario.services.contains(u"authentification"_qs) || a.utilisateurs.empty()) return QString();
  if (a.silencieux)
    for (const TUtilisateurScenarioEssai& u : a.utilisateurs)
      if (u.identifiant == a.silencieux->identifiant) return u.login;
  return a.utilisateurs.front().login;
}

// Gives the name of the loaded base without directory or extension, or an empty text when the
// service is not listed or no base is loaded.
QString NomBaseServieScenarioEssai(const TScenarioEssai& scenario) {
  const TFichierBaseScenarioEssai& f = scenario.fichierBase;
  if (!scenario.services.contains(u"fichier_base"_qs) || !f.chargee) return QString();
  // Both separators are recognised whatever the platform, and the one nearest the end wins. When
  // neither is found both searches give -1, so the cut starts at 0 and the name is kept whole.
  QString nom = f.nom.mid(static_cast<qsizetype>(std::max(f.nom.lastIndexOf(u'\\'), f.nom.lastIndexOf(u'/')) + 1));
  const qsizetype point = nom.lastIndexOf(u'.');
  // Only the last extension goes: "C:\bases\essai.2.kel" gives "essai.2". The test is above 0 and
  // not from 0, so a name such as ".kel", which starts with its only dot, is not reduced to
  // nothing.
  if (point > 0) nom.truncate(point);
  return nom;
}

// Returns true with scenario replaced, or false with erreur set and scenario untouched; on success
// erreur is not written. The size is checked before parsing, so the limit also bounds the memory
// and time that the parser can take.
bool LireScenarioEssai(const QByteArray& texte, TScenarioEssai& scenario, QString& erreur) {
  if (texte.size() > kTailleMaxScenarioEssai) {
    erreur = u"Scénario incorrect : plus de %1 octets."_qs.arg(kTailleMaxScenarioEssai);
    return false;
  }
  // The members of each open object, so that a member given twice is refused.
  std::vector<std::set<std::string>> membres;
  // Called by the parser as it goes, before the tree is complete. Duplicates must be caught at
  // this point: in the finished tree a repeated key has left only one member, and the readers
  // could no longer tell.
  const Json::parser_callback_t surveiller = [&](int profondeur, Json::parse_event_t evenement, Json& valeur) {
    // The root opens at depth 0 and its members are at 1. Those of "fichier_base" are at 2, those
    // of "a_propos" at 3, the entries of "evenements" at 4 and their members at 5, the last depth
    // allowed.
    if (profondeur > kProfondeurMax) throw Refus{u"imbrication trop profonde."_qs};
    switch (evenement) {
      // One set is opened per object and closed with it, so the same name may appear in two
      // objects, such as two entries of a list, but not twice in one. The innermost open object is
      // the last set, which is where a key belongs.
      case Json::parse_event_t::object_start: membres.emplace_back(); break;
      case Json::parse_event_t::object_end: membres.pop_back(); break;
      case Json::parse_event_t::key:
        if (!membres.back().insert(valeur.get<std::string>()).second)
          throw Refus{u"membre « %1 » donné deux fois."_qs.arg(Nom(valeur.get<std::string>()))};
        break;
      default: break;
    }
    // A false would make the parser drop the value from the tree without an error.
    return true;
  };
  try {
    // The last two arguments ask for exceptions on malformed text and refuse comments in the JSON.
    // A Refus thrown by the callback passes through the parser and ends in the handler below.
    const Json racine = Json::parse(texte.cbegin(), texte.cend(), surveiller, true, false);
    // Filled apart from the caller's scenario and moved there only at the end, so that a refusal
    // halfway leaves no mixture of old and new values.
    TScenarioEssai lu;
    Lire(racine, lu);
    // The two limits taken one by one would allow twice the maximum: with a limit of 100, 60 rows
    // written out and 50 generated would each pass but make 110. The sum is made in int64_t so
    // that it cannot overflow.
    if (static_cast<int64_t>(lu.utilisateursConnectes.size()) + lu.utilisateursConnectesGeneres >
        kUtilisateursConnectesMaxEssai)
      throw Refus{u"plus de %1 utilisateurs connectés."_qs.arg(kUtilisateursConnectesMaxEssai)};
    scenario = std::move(lu);
    return true;
  } catch (const Refus& refus) {
    // Three kinds of failure end here. parse_error derives from exception, so its handler must
    // come first or the byte position would be lost. The general one remains for the library's
    // other errors, such as a number too large for a double, 1e999 for instance.
    erreur = u"Scénario incorrect : "_qs + refus.texte;
  } catch (const Json::parse_error& e) {
    erreur = u"Scénario incorrect : JSON mal formé (octet %1)."_qs.arg(e.byte);
  } catch (const Json::exception&) {
    erreur = u"Scénario incorrect : JSON mal formé."_qs;
  }
  return false;
}

// Adds to LireScenarioEssai what only a file can give: a directory against which relative paths
// are resolved. A scenario read directly from text keeps its paths as written.
bool LireFichierScenarioEssai(const QString& chemin, TScenarioEssai& scenario, QString& erreur) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) {
    erreur = u"Impossible de lire le scénario « %1 » : %2"_qs.arg(chemin, fichier.errorString());
    return false;
  }
  // One byte more than allowed, so that a larger file is seen as such.
  const QByteArray texte = fichier.read(kTailleMaxScenarioEssai + 1);
  // A read that fails partway may still return some bytes. Without this test the truncated text
  // would be parsed and reported as malformed JSON, which hides the real cause.
  if (fichier.error() != QFileDevice::NoError) {
    erreur = u"Impossible de lire le scénario « %1 » : %2"_qs.arg(chemin, fichier.errorString());
    return false;
  }
  if (!LireScenarioEssai(texte, scenario, erreur)) return false;
  // A relative path is taken from the scenario file's directory and not from the current one:
  // "appels.txt" in /essais/s.json becomes /essais/appels.txt. An absolute path is left as it is,
  // since filePath returns it unchanged. The emptiness tests matter: an empty path means that the
  // member was not given, and resolving it would turn it into the directory itself. The same holds
  // for the two paths below.
  if (!scenario.fichierAppels.isEmpty())
    scenario.fichierAppels = QFileInfo(chemin).absoluteDir().filePath(scenario.fichierAppels);
  if (!scenario.systemeFichiers.racine.isEmpty())
    scenario.systemeFichiers.racine = QFileInfo(chemin).absoluteDir().filePath(scenario.systemeFichiers.racine);
  if (!scenario.journalOperations.isEmpty())
    scenario.journalOperations = QFileInfo(chemin).absoluteDir().filePath(scenario.journalOperations);
  return true;
}

}  // namespace orvane::test
