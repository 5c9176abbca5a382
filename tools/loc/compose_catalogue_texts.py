#!/usr/bin/env python3
"""Compose every character's short line and long text from the catalogue's traits.

Each character record in assets/catalogue/*.json carries a "Traits" object:
Role, Place, Weapon (the kind the character is drawn holding), Temperament,
Habit and Wish. This script writes, for every language of the game, the
CharMemDescShort/<name> and CharMemDescLong/<name> rows of
assets/catalogue/texts.csv from those traits and the record's Element:

- the short line: the role of the place, with the weapon in hand;
- the long text: one of three opening sentences naming the character (the
  name in "[" "]", which the banner turns into the name's colour), then a
  sentence each for the temperament, the habit, the weapon's element and the
  wish, in one of four orders.

The opening and the order follow from the name, so two characters who share
traits still read differently; the run stops if any two characters would get
the same short line or the same long text. Names (CharMemNames/, WepNames/)
are proper names: their cells copy the English. Other rows are left alone.

Run both steps after changing a character's traits or this file:

    python3 tools/loc/compose_catalogue_texts.py
    python3 tools/loc/merge_catalogue_texts.py

`--check` only reports (exit status 1) whether texts.csv is out of date.

Neutral wording: a character's gender is not known, so no sentence carries a
gendered pronoun, possessive, participle or adjective that agrees with the
character. Where a language has no neutral pronoun the sentences are built
around a possession ("the laugh", "the hands"), a passive or an impersonal
turn; role nouns take the language's generic form. Every trait sentence is a
whole sentence written for its language, not a word slotted into a frame, so
the grammar each needs (case, classifiers, particles, vowel harmony) is
written out rather than guessed.

Adding a trait value: add it to the tables of every language in LANGUAGES
(the run names any key a language lacks). Adding a language: the table's
header must have it (the merge checks); add a Language to LANGUAGES with its
name exactly as the header spells it.
"""
import argparse
import csv
import io
import json
import sys
import unicodedata
import zlib
from dataclasses import dataclass
from pathlib import Path
from typing import Callable, Dict, List

ROOT = Path(__file__).resolve().parents[2]
TEXTS = ROOT / "assets" / "catalogue" / "texts.csv"
CATALOGUE = ROOT / "assets" / "catalogue"

SHORT_KEY = "CharMemDescShort/"
LONG_KEY = "CharMemDescLong/"
NAME_KEYS = ("CharMemNames/", "WepNames/")
TRAIT_FIELDS = ("Role", "Place", "Weapon", "Temperament", "Habit", "Wish")
ELEMENTS = ("Pyro", "Hydro", "Anemo", "Electro", "Dendro", "Cryo", "Geo")


def capitalised(text, turkish=False):
    if not text:
        return text
    first = text[0]
    if turkish and first == "i":
        first = "İ"
    return first.upper() + text[1:]


def last_vowel(word):
    for ch in reversed(word):
        if ch in "aıeioöuü":
            return ch
    raise ValueError(f"no vowel in {word!r}")


def turkish_copula(word):
    """The third-person copula after a word ending in a vowel (every
    possessed role form below does): the suffix follows the last vowel."""
    return {"a": "dır", "ı": "dır", "e": "dir", "i": "dir", "o": "dur", "u": "dur", "ö": "dür", "ü": "dür"}[last_vowel(word)]


def turkish_question(word):
    return {"a": "mı", "ı": "mı", "e": "mi", "i": "mi", "o": "mu", "u": "mu", "ö": "mü", "ü": "mü"}[last_vowel(word)]


def korean_ira(word):
    """이라 after a final consonant, 라 after a vowel."""
    last = word[-1]
    code = ord(last) - 0xAC00
    has_final = 0 <= code < 11172 and code % 28 != 0
    return "이라" if has_final else "라"


@dataclass
class Language:
    roles: Dict[str, str]          # the role as its sentences need it
    places: Dict[str, str]         # the place as its sentences need it
    hand: Dict[str, str]           # weapon in hand, for the short line
    weapon: Dict[str, str]         # the weapon as the subject of the element sentence
    element: Dict[str, str]        # what the weapon does, by element
    temperament: Dict[str, str]    # whole sentences
    habit: Dict[str, str]
    wish: Dict[str, str]
    short: Callable[[str, str, str], str]            # (role, place, hand)
    intros: List[Callable[[str, str, str], str]]     # (name, role, place)
    element_sentence: Callable[[str, str], str]      # (weapon, element phrase)
    sep: str = " "


LANGUAGES = {
    "English": Language(
        roles={k: k for k in ["Quartermaster", "Herbalist", "Cartographer", "Falconer", "Bell-Ringer", "Tidewatcher",
                              "Archivist", "Wandering Scholar", "Glassblower", "Duelist", "Lantern-Keeper", "Stormrider"]},
        places={k: k for k in ["the Deep Wells", "the Stone Stair", "the Green Hollow", "the High Winds", "Embers",
                               "Hoarfrost", "Thunderheads"]},
        hand={"Bow": "bow in hand", "Catalyst": "talisman in hand", "Claymore": "greatsword on the shoulder",
              "Polearm": "spear in hand", "Sword": "sword at the hip"},
        weapon={"Bow": "Their bow", "Catalyst": "Their talisman", "Claymore": "Their greatsword", "Polearm": "Their spear",
                "Sword": "Their sword"},
        element={"Pyro": "smells of smoke and hot iron", "Hydro": "holds the sound of the sea",
                 "Anemo": "sings in every gust of wind", "Electro": "crackles whenever a storm is near",
                 "Dendro": "puts out green shoots each spring", "Cryo": "gathers frost on still nights",
                 "Geo": "rings like struck stone"},
        temperament={
            "patient": "Nothing hurries them; they wait out storms the way others wait for tea.",
            "fierce": "Those who have crossed them once take care never to do it twice.",
            "cheerful": "Their laugh carries across any market, and it is never at anyone's expense.",
            "wary": "In every room they count the doors before they look for a chair.",
            "dreamy": "Half their mind is always wandering somewhere past the horizon.",
            "stern": "A single raised brow from them silences a whole table.",
            "gentle": "Frightened animals come to their hand without being called.",
            "restless": "No roof has held them for more than a season.",
            "proud": "Not once has a plea for help crossed their lips.",
            "curious": "Every locked chest and unmarked door is a question waiting for its answer."},
        habit={
            "counts": "Every coin that passes through their hands is counted twice.",
            "hums": "They hum old work songs under their breath, always a little off key.",
            "sketches": "A stub of charcoal and a creased notebook never leave their pocket.",
            "birds": "Crumbs from every meal are saved for the birds at the window.",
            "stones": "From every road they walk they keep one smooth stone.",
            "letters": "Every week letters go out to people no one else has ever met.",
            "whetstone": "Their evenings end with the slow scrape of a whetstone.",
            "stars": "On clear nights they climb the nearest roof to give the stars names.",
            "cooks": "Wherever they stop, a pot of something spiced is soon on the fire.",
            "knots": "Through every conversation restless fingers tie and untie the same knot."},
        wish={
            "ship": "What they want most is to find the ship that carried their family away one winter.",
            "map": "Their dream is a map without a single blank corner.",
            "house": "One day they mean to have a small house with a garden and a door that locks.",
            "school": "They hope to open a school where no child is ever turned away.",
            "sea": "They have never seen the sea, and have promised themselves they will.",
            "duel": "There is a duel lost on a bridge ten years ago, and they mean to win it back.",
            "tower": "Their wish is to see the fallen watchtower of their childhood rebuilt stone by stone.",
            "song": "They are searching for the last verse of a song their grandmother never finished.",
            "rain": "They long to bring the rain back to the dry valley of their childhood.",
            "bell": "Their wish is a simple one: to hear the old bell of home ring once more."},
        short=lambda role, place, hand: f"The {role} of {place}, {hand}",
        intros=[lambda n, role, place: f"[{n}] is the {role} of {place}.",
                lambda n, role, place: f"Ask who the {role} of {place} is, and every answer is [{n}].",
                lambda n, role, place: f"The {role} of {place}? Everyone will name [{n}]."],
        element_sentence=lambda weapon, phrase: f"{weapon} {phrase}."),

    # Predicate roles without an article; the place carries de + article.
    # Object pronouns appear only elided (l') or before an infinitive, so
    # no participle agrees with the character.
    "French": Language(
        roles={"Quartermaster": "intendant", "Herbalist": "herboriste", "Cartographer": "cartographe",
               "Falconer": "fauconnier", "Bell-Ringer": "sonneur de cloches", "Tidewatcher": "guetteur des marées",
               "Archivist": "archiviste", "Wandering Scholar": "érudit errant", "Glassblower": "souffleur de verre",
               "Duelist": "duelliste", "Lantern-Keeper": "gardien des lanternes", "Stormrider": "chevaucheur d'orages"},
        places={"the Deep Wells": "des puits profonds", "the Stone Stair": "de l'escalier de pierre",
                "the Green Hollow": "du creux verdoyant", "the High Winds": "des grands vents", "Embers": "des braises",
                "Hoarfrost": "du givre", "Thunderheads": "des cumulonimbus"},
        hand={"Bow": "arc au poing", "Catalyst": "talisman au poing", "Claymore": "espadon à l'épaule",
              "Polearm": "lance au poing", "Sword": "épée au côté"},
        weapon={"Bow": "Son arc", "Catalyst": "Son talisman", "Claymore": "Son espadon", "Polearm": "Sa lance",
                "Sword": "Son épée"},
        element={"Pyro": "sent la fumée et le fer chaud", "Hydro": "garde en lui le bruit de la mer",
                 "Anemo": "chante à chaque rafale", "Electro": "crépite dès qu'un orage approche",
                 "Dendro": "se couvre de jeunes pousses à chaque printemps", "Cryo": "se couvre de givre les nuits calmes",
                 "Geo": "sonne comme la pierre frappée"},
        temperament={
            "patient": "Sa patience est légendaire : aucun orage ne dure assez longtemps pour en venir à bout.",
            "fierce": "Qui l'a défié une fois se garde bien de recommencer.",
            "cheerful": "Son rire traverse tous les marchés, et ne se moque jamais de personne.",
            "wary": "Dans chaque salle, son regard compte les portes avant de chercher une chaise.",
            "dreamy": "Une moitié de ses pensées erre toujours quelque part au-delà de l'horizon.",
            "stern": "Un seul haussement de sourcil de sa part suffit à faire taire une tablée entière.",
            "gentle": "Les bêtes effrayées viennent à sa main sans qu'on les appelle.",
            "restless": "Aucun toit n'a jamais su l'abriter plus d'une saison.",
            "proud": "Jamais une demande d'aide n'a franchi ses lèvres.",
            "curious": "Chaque coffre verrouillé, chaque porte sans nom est une question qui attend sa réponse."},
        habit={
            "counts": "Chaque pièce qui passe entre ses mains est comptée deux fois.",
            "hums": "De vieux chants de travail lui échappent à mi-voix, toujours un peu faux.",
            "sketches": "Un bout de fusain et un carnet froissé ne quittent jamais sa poche.",
            "birds": "Les miettes de chaque repas sont gardées pour les oiseaux de la fenêtre.",
            "stones": "De chaque route parcourue, un galet lisse rejoint sa collection.",
            "letters": "Chaque semaine partent des lettres vers des gens que personne d'autre n'a jamais vus.",
            "whetstone": "Ses soirées s'achèvent au lent crissement d'une pierre à aiguiser.",
            "stars": "Les nuits claires, le toit le plus proche lui sert d'observatoire pour nommer les étoiles.",
            "cooks": "Partout où se pose son sac, une marmite épicée finit vite sur le feu.",
            "knots": "Pendant chaque conversation, ses doigts nouent et dénouent le même nœud."},
        wish={
            "ship": "Son vœu le plus cher : retrouver le navire qui a emporté sa famille un hiver.",
            "map": "Son rêve : une carte sans plus un seul coin blanc.",
            "house": "Un jour, une petite maison avec un jardin et une porte qui ferme à clé lui appartiendra.",
            "school": "Son espoir est d'ouvrir une école où aucun enfant ne serait refusé.",
            "sea": "Voir la mer au moins une fois : voilà la promesse qui guide ses pas.",
            "duel": "Reste une revanche à prendre : le duel perdu sur un pont, il y a dix ans.",
            "tower": "Son souhait : voir la tour de guet de son enfance relevée pierre par pierre.",
            "song": "Sa quête : le dernier couplet d'une chanson que sa grand-mère n'a jamais achevée.",
            "rain": "Son espoir le plus tenace : ramener la pluie dans la vallée sèche de son enfance.",
            "bell": "Son souhait est simple : entendre sonner une fois encore la vieille cloche du pays."},
        short=lambda role, place, hand: capitalised(f"{role} {place}, {hand}"),
        intros=[lambda n, role, place: f"[{n}] est {role} {place}.",
                lambda n, role, place: f"Demandez qui est {role} {place} : tout le monde répondra [{n}].",
                lambda n, role, place: f"On appelle [{n}] «\u00a0{role} {place}\u00a0», et le titre est mérité."],
        element_sentence=lambda weapon, phrase: f"{weapon} {phrase}."),

    # Roles in the generic form, the place in the genitive. No er/sie and
    # no sein/ihr: sentences hang on "dieser Blick", "diese Hände", a
    # passive or a plain article.
    "German": Language(
        roles={"Quartermaster": "Quartiermeister", "Herbalist": "Kräuterkundiger", "Cartographer": "Kartograf",
               "Falconer": "Falkner", "Bell-Ringer": "Glöckner", "Tidewatcher": "Gezeitenwächter",
               "Archivist": "Archivar", "Wandering Scholar": "Wandernder Gelehrter", "Glassblower": "Glasbläser",
               "Duelist": "Duellant", "Lantern-Keeper": "Laternenhüter", "Stormrider": "Sturmreiter"},
        places={"the Deep Wells": "der tiefen Brunnen", "the Stone Stair": "der Steintreppe",
                "the Green Hollow": "der grünen Senke", "the High Winds": "der hohen Winde", "Embers": "der Glut",
                "Hoarfrost": "des Raureifs", "Thunderheads": "der Gewittertürme"},
        hand={"Bow": "den Bogen in der Hand", "Catalyst": "den Talisman in der Hand",
              "Claymore": "den Zweihänder auf der Schulter", "Polearm": "den Speer in der Hand",
              "Sword": "das Schwert an der Seite"},
        weapon={"Bow": "Der Bogen", "Catalyst": "Der Talisman", "Claymore": "Der Zweihänder", "Polearm": "Der Speer",
                "Sword": "Das Schwert"},
        element={"Pyro": "riecht nach Rauch und heißem Eisen", "Hydro": "trägt das Rauschen des Meeres in sich",
                 "Anemo": "singt bei jedem Windstoß", "Electro": "knistert, sobald ein Gewitter naht",
                 "Dendro": "treibt jeden Frühling grüne Triebe", "Cryo": "beschlägt in stillen Nächten mit Reif",
                 "Geo": "klingt wie angeschlagener Stein"},
        temperament={
            "patient": "Diese Geduld ist legendär: Kein Gewitter dauert lange genug, um sie zu erschöpfen.",
            "fierce": "Wer sich einmal mit diesem Temperament angelegt hat, tut es kein zweites Mal.",
            "cheerful": "Dieses Lachen trägt über jeden Markt, und es geht nie auf Kosten anderer.",
            "wary": "In jedem Raum zählt dieser wachsame Blick zuerst die Türen und sucht erst dann einen Stuhl.",
            "dreamy": "Die Gedanken schweifen stets irgendwo jenseits des Horizonts umher.",
            "stern": "Ein einziges Heben dieser Braue bringt einen ganzen Tisch zum Schweigen.",
            "gentle": "Verängstigte Tiere kommen ungerufen zu dieser sanften Hand.",
            "restless": "Kein Dach hat diese Unruhe je länger als eine Jahreszeit gehalten.",
            "proud": "Eine Bitte um Hilfe ist über diese Lippen noch nie gekommen.",
            "curious": "Jede verschlossene Truhe und jede namenlose Tür ist eine Frage, die auf Antwort wartet."},
        habit={
            "counts": "Jede Münze, die durch diese Hände geht, wird zweimal gezählt.",
            "hums": "Alte Arbeitslieder werden leise vor sich hin gesummt, stets ein wenig schief.",
            "sketches": "Ein Stück Zeichenkohle und ein zerknittertes Notizbuch sind immer griffbereit.",
            "birds": "Von jeder Mahlzeit bleiben Krumen für die Vögel am Fenster übrig.",
            "stones": "Von jeder Straße wandert ein glatter Kiesel mit in die Tasche.",
            "letters": "Jede Woche gehen Briefe an Leute hinaus, die sonst niemand je getroffen hat.",
            "whetstone": "Die Abende enden mit dem langsamen Schaben eines Wetzsteins.",
            "stars": "In klaren Nächten geht es aufs nächste Dach, um den Sternen Namen zu geben.",
            "cooks": "Wo auch immer Rast gemacht wird, brodelt bald ein würziger Topf über dem Feuer.",
            "knots": "In jedem Gespräch knüpfen unruhige Finger denselben Knoten und lösen ihn wieder."},
        wish={
            "ship": "Der größte Wunsch: das Schiff wiederzufinden, das eines Winters die Familie fortgetragen hat.",
            "map": "Der Traum ist eine Landkarte ohne einen einzigen weißen Fleck.",
            "house": "Eines Tages soll es ein kleines Haus mit Garten geben, und eine Tür, die sich abschließen lässt.",
            "school": "Die Hoffnung gilt einer Schule, an der kein Kind abgewiesen wird.",
            "sea": "Das Meer einmal mit eigenen Augen zu sehen – dieses Versprechen lenkt jeden Schritt.",
            "duel": "Ein Duell, vor zehn Jahren auf einer Brücke verloren, wartet noch auf seine Revanche.",
            "tower": "Der Wunsch: den eingestürzten Wachturm der Kindheit Stein für Stein wieder aufgebaut zu sehen.",
            "song": "Die Suche gilt der letzten Strophe eines Liedes, das die Großmutter nie zu Ende sang.",
            "rain": "Die stille Sehnsucht: den Regen zurück in das trockene Tal der Kindheit zu bringen.",
            "bell": "Der Wunsch ist schlicht: die alte Glocke der Heimat noch einmal läuten zu hören."},
        short=lambda role, place, hand: f"{role} {place}, {hand}",
        intros=[lambda n, role, place: f"[{n}] ist {role} {place}.",
                lambda n, role, place: f"{role} {place}: Diesen Titel trägt [{n}] zu Recht.",
                lambda n, role, place: f"Überall heißt es: {role} {place}, das ist [{n}]."],
        element_sentence=lambda weapon, phrase: f"{weapon} {phrase}."),

    # Subjects dropped, "su" and the dative "le" show no gender.
    "Spanish": Language(
        roles={"Quartermaster": "intendente", "Herbalist": "herborista", "Cartographer": "cartógrafo",
               "Falconer": "cetrero", "Bell-Ringer": "campanero", "Tidewatcher": "vigía de mareas",
               "Archivist": "archivero", "Wandering Scholar": "erudito errante", "Glassblower": "soplador de vidrio",
               "Duelist": "duelista", "Lantern-Keeper": "guardián de faroles", "Stormrider": "jinete de tormentas"},
        places={"the Deep Wells": "de los pozos hondos", "the Stone Stair": "de la escalera de piedra",
                "the Green Hollow": "de la hondonada verde", "the High Winds": "de los vientos altos",
                "Embers": "de las brasas", "Hoarfrost": "de la escarcha", "Thunderheads": "de los nubarrones"},
        hand={"Bow": "arco en mano", "Catalyst": "talismán en mano", "Claymore": "mandoble al hombro",
              "Polearm": "lanza en mano", "Sword": "espada al cinto"},
        weapon={"Bow": "Su arco", "Catalyst": "Su talismán", "Claymore": "Su mandoble", "Polearm": "Su lanza",
                "Sword": "Su espada"},
        element={"Pyro": "huele a humo y a hierro caliente", "Hydro": "guarda el rumor del mar",
                 "Anemo": "canta con cada ráfaga", "Electro": "chisporrotea cuando se acerca una tormenta",
                 "Dendro": "echa brotes verdes cada primavera", "Cryo": "se cubre de escarcha en las noches quietas",
                 "Geo": "suena como piedra golpeada"},
        temperament={
            "patient": "Su paciencia es legendaria: ninguna tormenta dura lo bastante para agotarla.",
            "fierce": "Quien se atreve a desafiar su genio una vez no vuelve a intentarlo.",
            "cheerful": "Su risa cruza cualquier mercado y nunca es a costa de nadie.",
            "wary": "En cada sala, su mirada cuenta las puertas antes de buscar una silla.",
            "dreamy": "La mitad de sus pensamientos vaga siempre más allá del horizonte.",
            "stern": "Le basta alzar una ceja para que una mesa entera guarde silencio.",
            "gentle": "Los animales asustados acuden a su mano sin que nadie los llame.",
            "restless": "Ningún techo le ha dado cobijo más de una estación.",
            "proud": "Jamás ha salido de sus labios una petición de ayuda.",
            "curious": "Cada cofre cerrado y cada puerta sin nombre es una pregunta que espera respuesta."},
        habit={
            "counts": "Cada moneda que pasa por sus manos se cuenta dos veces.",
            "hums": "Tararea viejas canciones de faena entre dientes, siempre un poco desafinadas.",
            "sketches": "Un trozo de carboncillo y una libreta arrugada nunca salen de su bolsillo.",
            "birds": "Guarda las migas de cada comida para los pájaros de la ventana.",
            "stones": "De cada camino que recorre se lleva una piedra lisa.",
            "letters": "Cada semana envía cartas a gente que nadie más conoce.",
            "whetstone": "Sus noches terminan con el lento roce de una piedra de afilar.",
            "stars": "En las noches claras sube al tejado más cercano para ponerles nombre a las estrellas.",
            "cooks": "Dondequiera que se detiene, pronto hay una olla bien especiada al fuego.",
            "knots": "En cada conversación, sus dedos atan y desatan el mismo nudo."},
        wish={
            "ship": "Lo que más desea es encontrar el barco que se llevó a su familia un invierno.",
            "map": "Su sueño es un mapa sin un solo rincón en blanco.",
            "house": "Algún día tendrá una casita con huerto y una puerta que cierre con llave.",
            "school": "Espera abrir una escuela donde no se rechace a ningún niño.",
            "sea": "Nunca ha visto el mar, y se ha prometido que lo verá.",
            "duel": "Queda un duelo perdido en un puente hace diez años, y piensa ganar la revancha.",
            "tower": "Su deseo es ver reconstruida, piedra a piedra, la atalaya caída de su infancia.",
            "song": "Busca la última estrofa de una canción que su abuela nunca terminó.",
            "rain": "Anhela devolver la lluvia al valle seco de su infancia.",
            "bell": "Su deseo es sencillo: oír sonar una vez más la vieja campana de su tierra."},
        short=lambda role, place, hand: capitalised(f"{role} {place}, {hand}"),
        intros=[lambda n, role, place: f"[{n}] es {role} {place}.",
                lambda n, role, place: f"Pregunta quién es {role} {place}: la respuesta siempre es [{n}].",
                lambda n, role, place: f"{capitalised(role)} {place}: así llaman todos a [{n}]."],
        element_sentence=lambda weapon, phrase: f"{weapon} {phrase}."),

    # Subjects dropped; "suo/sua" agree with the thing owned, never the owner.
    "Italian": Language(
        roles={"Quartermaster": "intendente", "Herbalist": "erborista", "Cartographer": "cartografo",
               "Falconer": "falconiere", "Bell-Ringer": "campanaro", "Tidewatcher": "osservatore delle maree",
               "Archivist": "archivista", "Wandering Scholar": "studioso errante",
               "Glassblower": "soffiatore di vetro", "Duelist": "duellante",
               "Lantern-Keeper": "custode delle lanterne", "Stormrider": "cavaliere delle tempeste"},
        places={"the Deep Wells": "dei pozzi profondi", "the Stone Stair": "della scala di pietra",
                "the Green Hollow": "della conca verde", "the High Winds": "degli alti venti",
                "Embers": "delle braci", "Hoarfrost": "della brina", "Thunderheads": "dei cumulonembi"},
        hand={"Bow": "con l'arco in pugno", "Catalyst": "con il talismano in pugno",
              "Claymore": "con lo spadone in spalla", "Polearm": "con la lancia in pugno",
              "Sword": "con la spada al fianco"},
        weapon={"Bow": "Il suo arco", "Catalyst": "Il suo talismano", "Claymore": "Il suo spadone",
                "Polearm": "La sua lancia", "Sword": "La sua spada"},
        element={"Pyro": "sa di fumo e di ferro rovente", "Hydro": "custodisce il rumore del mare",
                 "Anemo": "canta a ogni raffica", "Electro": "crepita quando si avvicina un temporale",
                 "Dendro": "mette germogli verdi ogni primavera", "Cryo": "si copre di brina nelle notti quiete",
                 "Geo": "risuona come pietra percossa"},
        temperament={
            "patient": "La sua pazienza è leggendaria: nessuna tempesta dura abbastanza da esaurirla.",
            "fierce": "Chi osa sfidare il suo carattere una volta non ci riprova.",
            "cheerful": "La sua risata attraversa ogni mercato e non è mai a spese di nessuno.",
            "wary": "In ogni sala il suo sguardo conta le porte prima di cercare una sedia.",
            "dreamy": "Metà dei suoi pensieri vaga sempre oltre l'orizzonte.",
            "stern": "Basta un suo sopracciglio alzato per zittire un'intera tavolata.",
            "gentle": "Gli animali spaventati si avvicinano alla sua mano senza essere chiamati.",
            "restless": "Nessun tetto ha mai trattenuto i suoi passi per più di una stagione.",
            "proud": "Dalle sue labbra non è mai uscita una richiesta d'aiuto.",
            "curious": "Ogni scrigno chiuso e ogni porta senza nome sono domande che attendono risposta."},
        habit={
            "counts": "Ogni moneta che passa per le sue mani viene contata due volte.",
            "hums": "Canticchia a mezza voce vecchi canti di lavoro, sempre un po' stonati.",
            "sketches": "Un mozzicone di carboncino e un taccuino sgualcito non lasciano mai la sua tasca.",
            "birds": "Le briciole di ogni pasto sono messe da parte per gli uccelli alla finestra.",
            "stones": "Da ogni strada percorsa porta via un sasso levigato.",
            "letters": "Ogni settimana spedisce lettere a persone che nessun altro ha mai incontrato.",
            "whetstone": "Le sue serate finiscono con il lento stridere di una cote.",
            "stars": "Nelle notti serene sale sul tetto più vicino per dare un nome alle stelle.",
            "cooks": "Ovunque si fermi, presto una pentola speziata borbotta sul fuoco.",
            "knots": "Durante ogni conversazione le sue dita fanno e disfano lo stesso nodo."},
        wish={
            "ship": "Ciò che desidera di più è ritrovare la nave che un inverno portò via la sua famiglia.",
            "map": "Il suo sogno è una mappa senza più un solo angolo bianco.",
            "house": "Un giorno avrà una casetta con l'orto e una porta che si chiude a chiave.",
            "school": "Spera di aprire una scuola dove nessun bambino venga respinto.",
            "sea": "Non ha mai visto il mare, ma vederlo è una promessa da mantenere.",
            "duel": "C'è un duello perso su un ponte dieci anni fa, e la rivincita non può più attendere.",
            "tower": "Il suo desiderio è veder ricostruita, pietra su pietra, la torre di guardia crollata della sua infanzia.",
            "song": "Cerca l'ultima strofa di una canzone che la nonna non finì mai.",
            "rain": "Sogna di riportare la pioggia nella valle arida della sua infanzia.",
            "bell": "Il suo desiderio è semplice: sentire suonare ancora una volta la vecchia campana di casa."},
        short=lambda role, place, hand: capitalised(f"{role} {place}, {hand}"),
        intros=[lambda n, role, place: f"[{n}] è {role} {place}.",
                lambda n, role, place: f"Chiedete chi è {role} {place}: tutti risponderanno [{n}].",
                lambda n, role, place: f"{capitalised(role)} {place}: così tutti chiamano [{n}]."],
        element_sentence=lambda weapon, phrase: f"{weapon} {phrase}."),

    # Subjects dropped; "lhe" and "o seu / a sua" show no gender of the owner.
    "Portuguese": Language(
        roles={"Quartermaster": "intendente", "Herbalist": "herborista", "Cartographer": "cartógrafo",
               "Falconer": "falcoeiro", "Bell-Ringer": "sineiro", "Tidewatcher": "vigia das marés",
               "Archivist": "arquivista", "Wandering Scholar": "erudito errante",
               "Glassblower": "soprador de vidro", "Duelist": "duelista",
               "Lantern-Keeper": "guardião das lanternas", "Stormrider": "cavaleiro da tormenta"},
        places={"the Deep Wells": "dos poços profundos", "the Stone Stair": "da escadaria de pedra",
                "the Green Hollow": "do vale verde", "the High Winds": "dos ventos altos",
                "Embers": "das brasas", "Hoarfrost": "da geada", "Thunderheads": "das nuvens de trovoada"},
        hand={"Bow": "de arco em punho", "Catalyst": "de talismã em punho", "Claymore": "de montante ao ombro",
              "Polearm": "de lança em punho", "Sword": "de espada à cintura"},
        weapon={"Bow": "O seu arco", "Catalyst": "O seu talismã", "Claymore": "O seu montante",
                "Polearm": "A sua lança", "Sword": "A sua espada"},
        element={"Pyro": "cheira a fumo e a ferro em brasa", "Hydro": "guarda o rumor do mar",
                 "Anemo": "canta a cada rajada", "Electro": "estala sempre que uma tempestade se aproxima",
                 "Dendro": "deita rebentos verdes a cada primavera", "Cryo": "cobre-se de geada nas noites calmas",
                 "Geo": "ressoa como pedra golpeada"},
        temperament={
            "patient": "A sua paciência é lendária: nenhuma tempestade dura o bastante para a esgotar.",
            "fierce": "Quem desafia o seu génio uma vez não volta a tentar.",
            "cheerful": "O seu riso atravessa qualquer mercado e nunca é à custa de ninguém.",
            "wary": "Em cada sala, o seu olhar conta as portas antes de procurar uma cadeira.",
            "dreamy": "Metade dos seus pensamentos vagueia sempre para lá do horizonte.",
            "stern": "Basta-lhe erguer uma sobrancelha para calar uma mesa inteira.",
            "gentle": "Os animais assustados vêm-lhe à mão sem serem chamados.",
            "restless": "Nenhum teto lhe deu abrigo por mais de uma estação.",
            "proud": "Nunca um pedido de ajuda lhe saiu dos lábios.",
            "curious": "Cada arca fechada e cada porta sem nome são perguntas à espera de resposta."},
        habit={
            "counts": "Cada moeda que lhe passa pelas mãos é contada duas vezes.",
            "hums": "Cantarola baixinho velhas canções de trabalho, sempre um pouco desafinadas.",
            "sketches": "Um toco de carvão e um caderno amarrotado nunca saem do seu bolso.",
            "birds": "As migalhas de cada refeição ficam guardadas para os pássaros da janela.",
            "stones": "De cada estrada que percorre leva consigo uma pedra lisa.",
            "letters": "Todas as semanas envia cartas a pessoas que mais ninguém conheceu.",
            "whetstone": "Os seus serões terminam com o lento raspar de uma pedra de amolar.",
            "stars": "Nas noites limpas sobe ao telhado mais próximo para dar nome às estrelas.",
            "cooks": "Onde quer que pare, depressa há uma panela bem temperada ao lume.",
            "knots": "Em cada conversa, os seus dedos atam e desatam o mesmo nó."},
        wish={
            "ship": "O que mais deseja é encontrar o navio que, num inverno, levou a sua família.",
            "map": "O seu sonho é um mapa sem um único canto em branco.",
            "house": "Um dia há de ter uma casinha com horta e uma porta que se feche à chave.",
            "school": "Espera abrir uma escola onde nenhuma criança seja recusada.",
            "sea": "Nunca viu o mar, mas vê-lo um dia é uma promessa a cumprir.",
            "duel": "Há um duelo perdido numa ponte há dez anos, e a desforra ainda está por vir.",
            "tower": "O seu desejo é ver reconstruída, pedra a pedra, a torre de vigia caída da sua infância.",
            "song": "Procura a última estrofe de uma canção que a avó nunca terminou.",
            "rain": "Anseia por devolver a chuva ao vale seco da sua infância.",
            "bell": "O seu desejo é simples: ouvir tocar mais uma vez o velho sino da sua terra."},
        short=lambda role, place, hand: capitalised(f"{role} {place}, {hand}"),
        intros=[lambda n, role, place: f"[{n}] é {role} {place}.",
                lambda n, role, place: f"Pergunte quem é {role} {place}: todos responderão [{n}].",
                lambda n, role, place: f"{capitalised(role)} {place}: é assim que todos chamam [{n}]."],
        element_sentence=lambda weapon, phrase: f"{weapon} {phrase}."),

    # Role in the nominative, place in the genitive. Only present tenses and
    # impersonal turns ("не довелось", "этот взгляд"): a past tense or a
    # pronoun would show a gender. The dash is held to the name by a no-break
    # space.
    "Russian": Language(
        roles={"Quartermaster": "интендант", "Herbalist": "травник", "Cartographer": "картограф",
               "Falconer": "сокольничий", "Bell-Ringer": "звонарь", "Tidewatcher": "смотритель приливов",
               "Archivist": "архивариус", "Wandering Scholar": "странствующий учёный",
               "Glassblower": "стеклодув", "Duelist": "дуэлянт", "Lantern-Keeper": "хранитель фонарей",
               "Stormrider": "всадник бурь"},
        places={"the Deep Wells": "глубоких колодцев", "the Stone Stair": "каменной лестницы",
                "the Green Hollow": "зелёной лощины", "the High Winds": "высоких ветров",
                "Embers": "тлеющих углей", "Hoarfrost": "изморози", "Thunderheads": "грозовых туч"},
        hand={"Bow": "с луком в руках", "Catalyst": "с талисманом в руках", "Claymore": "с двуручным мечом на плече",
              "Polearm": "с копьём в руках", "Sword": "с мечом у пояса"},
        weapon={"Bow": "Лук", "Catalyst": "Талисман", "Claymore": "Двуручный меч", "Polearm": "Копьё", "Sword": "Меч"},
        element={"Pyro": "пахнет дымом и раскалённым железом", "Hydro": "хранит в себе шум моря",
                 "Anemo": "поёт при каждом порыве ветра", "Electro": "потрескивает перед каждой грозой",
                 "Dendro": "каждую весну пускает зелёные побеги", "Cryo": "в тихие ночи покрывается инеем",
                 "Geo": "звенит, как камень под ударом"},
        temperament={
            "patient": "Это терпение вошло в поговорку: ни одна гроза не длится так долго, чтобы его исчерпать.",
            "fierce": "Кто однажды решился спорить с этим нравом, второй раз не рискует.",
            "cheerful": "Этот смех слышен на любом рынке, и никогда он не звучит кому-то в обиду.",
            "wary": "В любой комнате этот взгляд сперва пересчитывает двери и лишь потом ищет стул.",
            "dreamy": "Мысли вечно блуждают где-то за горизонтом.",
            "stern": "Одной приподнятой брови хватает, чтобы за столом воцарилась тишина.",
            "gentle": "Испуганные звери сами идут к этой руке, хотя их никто не зовёт.",
            "restless": "Ни одна крыша не удерживает эти шаги дольше одного сезона.",
            "proud": "Просьба о помощи ни разу не слетала с этих губ.",
            "curious": "Каждый запертый сундук и каждая безымянная дверь — вопрос, который ждёт ответа."},
        habit={
            "counts": "Каждая монета, что проходит через эти руки, пересчитывается дважды.",
            "hums": "Под нос то и дело звучат старые рабочие песни, всегда чуть-чуть фальшиво.",
            "sketches": "Огрызок угля и мятая записная книжка всегда лежат в кармане.",
            "birds": "Крошки от каждой трапезы припасены для птиц за окном.",
            "stones": "С каждой пройденной дороги в карман отправляется гладкий камешек.",
            "letters": "Каждую неделю уходят письма людям, которых больше никто не встречал.",
            "whetstone": "Вечера заканчиваются медленным шорохом точильного камня.",
            "stars": "Ясными ночами с ближайшей крыши звёздам даются имена.",
            "cooks": "Где бы ни случился привал, вскоре на огне уже стоит котелок с пряным варевом.",
            "knots": "Во время любого разговора беспокойные пальцы завязывают и развязывают один и тот же узел."},
        wish={
            "ship": "Заветная мечта — найти корабль, что однажды зимой увёз всю семью.",
            "map": "Мечта — карта, на которой не останется ни одного белого пятна.",
            "house": "Когда-нибудь будет маленький дом с садом и дверью, что запирается на ключ.",
            "school": "Есть надежда открыть школу, где не откажут ни одному ребёнку.",
            "sea": "Увидеть море пока не довелось, но это обещание будет сдержано.",
            "duel": "Есть поединок, проигранный на мосту десять лет назад, и реванш ещё впереди.",
            "tower": "Заветное желание — увидеть, как рухнувшую сторожевую башню из детства отстроят камень за камнем.",
            "song": "Поиски ведут к последнему куплету песни, которую бабушка так и не допела.",
            "rain": "Мечта — вернуть дождь в засушливую долину детства.",
            "bell": "Желание простое: ещё раз услышать звон старого колокола родных мест."},
        short=lambda role, place, hand: capitalised(f"{role} {place}, {hand}"),
        intros=[lambda n, role, place: f"[{n}]\u00a0— {role} {place}.",
                lambda n, role, place: f"Спросите, кто здесь {role} {place}, и любой ответит: [{n}].",
                lambda n, role, place: f"Все знают: {role} {place}\u00a0— это [{n}]."],
        element_sentence=lambda weapon, phrase: f"{weapon} {phrase}."),

    # "X to <nominative>" with the place in the genitive; present tenses and
    # the future perfective show no gender, the name is never declined.
    "Polish": Language(
        roles={"Quartermaster": "kwatermistrz", "Herbalist": "zielarz", "Cartographer": "kartograf",
               "Falconer": "sokolnik", "Bell-Ringer": "dzwonnik", "Tidewatcher": "strażnik pływów",
               "Archivist": "archiwista", "Wandering Scholar": "wędrowny uczony", "Glassblower": "dmuchacz szkła",
               "Duelist": "pojedynkowicz", "Lantern-Keeper": "latarnik", "Stormrider": "jeździec burz"},
        places={"the Deep Wells": "głębokich studni", "the Stone Stair": "kamiennych schodów",
                "the Green Hollow": "zielonej kotliny", "the High Winds": "wysokich wiatrów",
                "Embers": "żarzących węgli", "Hoarfrost": "szronu", "Thunderheads": "chmur gromowych"},
        hand={"Bow": "z łukiem w dłoni", "Catalyst": "z talizmanem w dłoni",
              "Claymore": "z dwuręcznym mieczem na ramieniu", "Polearm": "z włócznią w dłoni",
              "Sword": "z mieczem u pasa"},
        weapon={"Bow": "Łuk", "Catalyst": "Talizman", "Claymore": "Dwuręczny miecz", "Polearm": "Włócznia",
                "Sword": "Miecz"},
        element={"Pyro": "pachnie dymem i rozgrzanym żelazem", "Hydro": "kryje w sobie szum morza",
                 "Anemo": "śpiewa przy każdym podmuchu", "Electro": "trzeszczy przed każdą burzą",
                 "Dendro": "co wiosnę puszcza zielone pędy", "Cryo": "w ciche noce pokrywa się szronem",
                 "Geo": "dźwięczy jak uderzony kamień"},
        temperament={
            "patient": "Ta cierpliwość jest legendarna: żadna burza nie trwa dość długo, by ją wyczerpać.",
            "fierce": "Kto raz zadarł z tym charakterem, drugi raz się nie odważy.",
            "cheerful": "Ten śmiech niesie się przez każdy targ i nigdy nie jest niczyim kosztem.",
            "wary": "W każdej sali ten czujny wzrok najpierw liczy drzwi, a dopiero potem szuka krzesła.",
            "dreamy": "Myśli wciąż błądzą gdzieś za horyzontem.",
            "stern": "Wystarczy jedna uniesiona brew, by cały stół umilkł.",
            "gentle": "Przestraszone zwierzęta same podchodzą do tej dłoni, choć nikt ich nie woła.",
            "restless": "Żaden dach nie zatrzymuje tych kroków dłużej niż na jedną porę roku.",
            "proud": "Prośba o pomoc nigdy nie padła z tych ust.",
            "curious": "Każda zamknięta skrzynia i każde bezimienne drzwi to pytanie czekające na odpowiedź."},
        habit={
            "counts": "Każda moneta, która przechodzi przez te ręce, jest liczona dwa razy.",
            "hums": "Pod nosem nuci stare pieśni robocze, zawsze trochę fałszując.",
            "sketches": "Kawałek węgla i pognieciony notes zawsze są pod ręką.",
            "birds": "Okruchy z każdego posiłku trafiają do ptaków za oknem.",
            "stones": "Z każdej przebytej drogi zabiera gładki kamyk.",
            "letters": "Co tydzień wysyła listy do ludzi, których nikt inny nie zna.",
            "whetstone": "Wieczory kończą się powolnym zgrzytem osełki.",
            "stars": "W pogodne noce wspina się na najbliższy dach, by nadawać gwiazdom imiona.",
            "cooks": "Gdziekolwiek się zatrzyma, wkrótce nad ogniem bulgocze garnek czegoś korzennego.",
            "knots": "Podczas każdej rozmowy niespokojne palce wiążą i rozwiązują ten sam węzeł."},
        wish={
            "ship": "Największym marzeniem jest odnaleźć statek, który pewnej zimy zabrał całą rodzinę.",
            "map": "Marzeniem jest mapa bez ani jednej białej plamy.",
            "house": "Kiedyś będzie mały dom z ogrodem i drzwiami zamykanymi na klucz.",
            "school": "Ma nadzieję otworzyć szkołę, w której żadne dziecko nie usłyszy odmowy.",
            "sea": "Zobaczyć morze choć raz — to obietnica, której dotrzyma.",
            "duel": "Pojedynek przegrany na moście dziesięć lat temu wciąż czeka na rewanż.",
            "tower": "Marzy, by zobaczyć zburzoną strażnicę z dzieciństwa odbudowaną kamień po kamieniu.",
            "song": "Szuka ostatniej zwrotki piosenki, której babcia nigdy nie dokończyła.",
            "rain": "Pragnie sprowadzić deszcz z powrotem do suchej doliny dzieciństwa.",
            "bell": "Życzenie jest proste: jeszcze raz usłyszeć stary dzwon rodzinnych stron."},
        short=lambda role, place, hand: capitalised(f"{role} {place}, {hand}"),
        intros=[lambda n, role, place: f"[{n}] to {role} {place}.",
                lambda n, role, place: f"{capitalised(role)} {place}? Każdy odpowie: [{n}].",
                lambda n, role, place: f"Wszyscy wiedzą: {role} {place} to [{n}]."],
        element_sentence=lambda weapon, phrase: f"{weapon} {phrase}."),

    # Genitive place + possessed role, the copula and the question particle
    # in vowel harmony with the role; the name takes no suffix. Turkish has
    # no gendered pronouns.
    "Turkish": Language(
        roles={"Quartermaster": "levazımcısı", "Herbalist": "aktarı", "Cartographer": "haritacısı",
               "Falconer": "doğancısı", "Bell-Ringer": "zangocu", "Tidewatcher": "gelgit gözcüsü",
               "Archivist": "arşivcisi", "Wandering Scholar": "gezgin bilgini", "Glassblower": "cam üfleyicisi",
               "Duelist": "düellocusu", "Lantern-Keeper": "fener bekçisi", "Stormrider": "fırtına binicisi"},
        places={"the Deep Wells": "derin kuyuların", "the Stone Stair": "taş merdivenin",
                "the Green Hollow": "yeşil koyağın", "the High Winds": "yüksek rüzgârların",
                "Embers": "közlerin", "Hoarfrost": "kırağının", "Thunderheads": "yıldırım bulutlarının"},
        hand={"Bow": "elinde yayıyla", "Catalyst": "elinde tılsımıyla", "Claymore": "omzunda iki elli kılıcıyla",
              "Polearm": "elinde mızrağıyla", "Sword": "belinde kılıcıyla"},
        weapon={"Bow": "Yayı", "Catalyst": "Tılsımı", "Claymore": "İki elli kılıcı", "Polearm": "Mızrağı",
                "Sword": "Kılıcı"},
        element={"Pyro": "duman ve kızgın demir kokar", "Hydro": "denizin uğultusunu taşır",
                 "Anemo": "her rüzgârda şarkı söyler", "Electro": "her fırtınadan önce çıtırdar",
                 "Dendro": "her bahar yeşil filiz verir", "Cryo": "durgun gecelerde kırağı tutar",
                 "Geo": "vurulmuş taş gibi çınlar"},
        temperament={
            "patient": "Sabrı dillere destandır: hiçbir fırtına onu tüketecek kadar uzun sürmez.",
            "fierce": "Ona bir kez kafa tutan, ikinci kez denemez.",
            "cheerful": "Kahkahası her pazarda duyulur ve asla kimseyi incitmez.",
            "wary": "Her odada önce kapıları sayar, ancak sonra bir sandalye arar.",
            "dreamy": "Aklının yarısı hep ufkun ötesinde bir yerlerde dolaşır.",
            "stern": "Tek bir kaş kaldırışı, koca bir sofrayı susturmaya yeter.",
            "gentle": "Ürkmüş hayvanlar çağrılmadan eline gelir.",
            "restless": "Hiçbir çatı onu bir mevsimden uzun tutamamıştır.",
            "proud": "Dudaklarından bir kez bile yardım isteği çıkmamıştır.",
            "curious": "Her kilitli sandık ve her adsız kapı, cevaplanmayı bekleyen bir sorudur."},
        habit={
            "counts": "Elinden geçen her sikke iki kez sayılır.",
            "hums": "Dilinde hep eski iş türküleri vardır, her zaman biraz falsolu.",
            "sketches": "Cebinde her zaman bir parça kömür kalem ve buruşuk bir defter taşır.",
            "birds": "Her yemekten kalan kırıntıları penceredeki kuşlara saklar.",
            "stones": "Yürüdüğü her yoldan pürüzsüz bir taş alır.",
            "letters": "Her hafta, başka kimsenin tanımadığı insanlara mektuplar gönderir.",
            "whetstone": "Akşamları bir bileği taşının ağır sürtünmesiyle biter.",
            "stars": "Açık gecelerde yıldızlara ad koymak için en yakın dama tırmanır.",
            "cooks": "Nerede mola verse, kısa sürede ateşin üstünde baharatlı bir tencere kaynar.",
            "knots": "Her sohbet boyunca huzursuz parmakları aynı düğümü atıp çözer."},
        wish={
            "ship": "En büyük dileği, bir kış ailesini alıp götüren gemiyi bulmaktır.",
            "map": "Hayali, tek bir boş köşesi kalmamış bir haritadır.",
            "house": "Bir gün bahçeli, kapısı kilitlenen küçük bir evi olacak.",
            "school": "Hiçbir çocuğun geri çevrilmediği bir okul açmayı umuyor.",
            "sea": "Denizi hiç görmedi, ama bir gün göreceğine dair kendine söz verdi.",
            "duel": "On yıl önce bir köprüde kaybettiği bir düello var ve rövanşı almaya kararlı.",
            "tower": "Dileği, çocukluğunun yıkık gözcü kulesinin taş taş yeniden yükseldiğini görmektir.",
            "song": "Büyükannesinin hiç bitiremediği bir şarkının son kıtasını arıyor.",
            "rain": "Çocukluğunun kurak vadisine yağmuru geri getirmeyi özlüyor.",
            "bell": "Dileği basit: memleketin eski çanını bir kez daha çalarken duymak."},
        short=lambda role, place, hand: capitalised(f"{place} {role}, {hand}", turkish=True),
        intros=[lambda n, role, place: f"[{n}], {place} {role}{turkish_copula(role)}.",
                lambda n, role, place: capitalised(f"{place} {role} {turkish_question(role)}? Herkes aynı adı verir: [{n}].",
                                                   turkish=True),
                lambda n, role, place: f"Herkes bilir: {place} {role}, [{n}] adıyla anılır."],
        element_sentence=lambda weapon, phrase: f"{weapon} {phrase}."),

    # No pronoun at all: Japanese leaves the subject unsaid.
    "Japanese": Language(
        roles={"Quartermaster": "補給係", "Herbalist": "薬草師", "Cartographer": "地図師", "Falconer": "鷹匠",
               "Bell-Ringer": "鐘撞き", "Tidewatcher": "潮見", "Archivist": "記録官", "Wandering Scholar": "放浪の学者",
               "Glassblower": "硝子職人", "Duelist": "決闘者", "Lantern-Keeper": "灯守", "Stormrider": "嵐の騎手"},
        places={"the Deep Wells": "深き井戸", "the Stone Stair": "石段", "the Green Hollow": "緑の窪地",
                "the High Winds": "高き風", "Embers": "残り火", "Hoarfrost": "霧氷", "Thunderheads": "雷雲"},
        hand={"Bow": "弓を携えた", "Catalyst": "護符を携えた", "Claymore": "大剣を担いだ", "Polearm": "槍を携えた",
              "Sword": "剣を佩いた"},
        weapon={"Bow": "その弓は", "Catalyst": "その護符は", "Claymore": "その大剣は", "Polearm": "その槍は",
                "Sword": "その剣は"},
        element={"Pyro": "煙と焼けた鉄の匂いがする", "Hydro": "海のざわめきを宿している",
                 "Anemo": "風が吹くたびに歌う", "Electro": "嵐が近づくとぱちぱちと鳴る",
                 "Dendro": "春ごとに若芽を吹く", "Cryo": "静かな夜には霜をまとう", "Geo": "打たれた石のように響く"},
        temperament={
            "patient": "その忍耐強さは語り草で、どんな嵐も根負けさせることはできない。",
            "fierce": "一度でも逆らった者は、二度と同じ過ちを犯さない。",
            "cheerful": "その笑い声はどの市場にも響くが、誰かを笑いものにすることはない。",
            "wary": "どの部屋に入っても、まず扉の数を数えてから椅子を探す。",
            "dreamy": "心の半分はいつも地平線の向こうをさまよっている。",
            "stern": "眉をひとつ上げるだけで、食卓全体が静まり返る。",
            "gentle": "怯えた動物も、呼ばれずともその手に寄ってくる。",
            "restless": "ひとつの屋根の下に、ひと季節より長く留まったことがない。",
            "proud": "助けを求める言葉が、その口から出たことは一度もない。",
            "curious": "鍵のかかった箱も名もなき扉も、答えを待つ問いに見えるらしい。"},
        habit={
            "counts": "手を通る硬貨は、どれも必ず二度数えられる。",
            "hums": "古い仕事唄をいつも小声で口ずさむが、少し音が外れている。",
            "sketches": "ちびた木炭としわだらけの手帳を、いつも懐に入れている。",
            "birds": "食事のたびにパン屑を取っておき、窓辺の鳥にやる。",
            "stones": "歩いた道ごとに、すべすべの石をひとつ拾っていく。",
            "letters": "毎週、ほかの誰も会ったことのない人々へ手紙を出している。",
            "whetstone": "夜は決まって、砥石をゆっくりと引く音で終わる。",
            "stars": "晴れた夜には一番近い屋根に登り、星に名前をつけていく。",
            "cooks": "どこで足を止めても、すぐに香辛料の効いた鍋が火にかかる。",
            "knots": "話をしている間じゅう、落ち着かない指が同じ結び目を結んではほどく。"},
        wish={
            "ship": "いちばんの願いは、ある冬に家族を連れ去った船を見つけること。",
            "map": "夢は、白い余白がひとつも残らない地図を作ること。",
            "house": "いつか庭付きの小さな家と、鍵のかかる扉を手に入れるつもりだ。",
            "school": "どんな子どもも追い返さない学校を開くのが望みだ。",
            "sea": "まだ海を見たことがないが、いつか必ず見ると心に決めている。",
            "duel": "十年前に橋の上で敗れた決闘があり、その雪辱を果たすつもりでいる。",
            "tower": "願いは、幼い頃に崩れた見張り塔を、石ひとつずつ建て直すこと。",
            "song": "祖母が歌い終えなかった歌の、最後の一節を探し続けている。",
            "rain": "生まれ育った乾いた谷に、雨を取り戻したいと願っている。",
            "bell": "願いはささやかだ。故郷の古い鐘の音を、もう一度聞くこと。"},
        short=lambda role, place, hand: f"{hand}{place}の{role}",
        intros=[lambda n, role, place: f"[{n}]は{place}の{role}。",
                lambda n, role, place: f"{place}で{role}といえば、誰もが[{n}]の名を挙げる。",
                lambda n, role, place: f"[{n}]――{place}の{role}として知られる人物だ。"],
        element_sentence=lambda weapon, phrase: f"{weapon}{phrase}。",
        sep=""),

    # Place + 的 + role; weapons with their own measure words.
    "Chinese (Simplified)": Language(
        roles={"Quartermaster": "军需官", "Herbalist": "草药师", "Cartographer": "制图师", "Falconer": "驯鹰人",
               "Bell-Ringer": "鸣钟人", "Tidewatcher": "观潮人", "Archivist": "档案官", "Wandering Scholar": "游学者",
               "Glassblower": "吹玻璃匠", "Duelist": "决斗者", "Lantern-Keeper": "守灯人", "Stormrider": "御风骑手"},
        places={"the Deep Wells": "深井", "the Stone Stair": "石阶", "the Green Hollow": "绿谷",
                "the High Winds": "高风", "Embers": "余烬", "Hoarfrost": "雾凇", "Thunderheads": "雷云"},
        hand={"Bow": "手执长弓", "Catalyst": "手握护符", "Claymore": "肩扛大剑", "Polearm": "手持长枪",
              "Sword": "腰佩长剑"},
        weapon={"Bow": "那张弓", "Catalyst": "那枚护符", "Claymore": "那把大剑", "Polearm": "那杆长枪",
                "Sword": "那把剑"},
        element={"Pyro": "总带着烟火与热铁的气味", "Hydro": "藏着海潮的声音", "Anemo": "每逢风起便会低吟",
                 "Electro": "每逢雷雨将至便噼啪作响", "Dendro": "每年春天都会抽出新芽",
                 "Cryo": "在静夜里会凝上一层霜", "Geo": "敲起来如岩石般铮铮作响"},
        temperament={
            "patient": "耐心出了名的好，再长的暴风雨也磨不完这份耐性。",
            "fierce": "凡是曾经与之作对的人，都不敢再有第二次。",
            "cheerful": "那笑声能传遍整个集市，却从不拿别人取乐。",
            "wary": "无论走进哪个房间，总是先数清门的数量，再找椅子坐下。",
            "dreamy": "心思总有一半飘在地平线之外。",
            "stern": "只需挑一挑眉，满桌的人便鸦雀无声。",
            "gentle": "受惊的动物不用召唤，也会自己走到那双手边。",
            "restless": "没有哪片屋檐能留住这双脚步超过一季。",
            "proud": "从未开口求过任何人帮忙。",
            "curious": "每一只上锁的箱子、每一扇无名的门，都是一个等待解答的问题。"},
        habit={
            "counts": "经手的每一枚硬币，都要数上两遍。",
            "hums": "总爱低声哼着古老的劳动号子，调子却总是有点跑。",
            "sketches": "兜里永远揣着一截炭笔和一本皱巴巴的小册子。",
            "birds": "每顿饭都会留下些碎屑，喂给窗边的鸟儿。",
            "stones": "走过的每一条路，都要捡一块光滑的石子带走。",
            "letters": "每周都会寄信给一些旁人从未见过的人。",
            "whetstone": "每个夜晚都在磨刀石缓慢的沙沙声中结束。",
            "stars": "晴朗的夜里，总会爬上最近的屋顶，为星星一一命名。",
            "cooks": "无论在哪里落脚，不久火上便会炖起一锅香料浓郁的汤。",
            "knots": "每次交谈时，那双闲不住的手总在同一个绳结上系了又解。"},
        wish={
            "ship": "最大的心愿，是找到那年冬天载走全家人的那艘船。",
            "map": "梦想是一张再没有任何空白角落的地图。",
            "house": "总有一天，要拥有一座带花园的小屋，和一扇能上锁的门。",
            "school": "希望开办一所不拒绝任何孩子的学校。",
            "sea": "从未见过大海，却早已许下承诺：总有一天要亲眼看看。",
            "duel": "十年前在一座桥上输掉的那场决斗，迟早要赢回来。",
            "tower": "心愿是看着童年时倒塌的瞭望塔，一石一石地重新立起。",
            "song": "一直在寻找祖母未唱完的那首歌的最后一段。",
            "rain": "渴望把雨水带回童年时那片干涸的山谷。",
            "bell": "愿望很简单：再听一次故乡那口老钟的声音。"},
        short=lambda role, place, hand: f"{place}的{role}，{hand}",
        intros=[lambda n, role, place: f"[{n}]是{place}的{role}。",
                lambda n, role, place: f"在{place}，提起{role}，人人都会说出[{n}]这个名字。",
                lambda n, role, place: f"{place}的{role}——大家都这样称呼[{n}]。"],
        element_sentence=lambda weapon, phrase: f"{weapon}{phrase}。",
        sep=""),

    # The Simplified sentences in the characters and words of Taiwan.
    "Chinese (Traditional)": Language(
        roles={"Quartermaster": "軍需官", "Herbalist": "草藥師", "Cartographer": "製圖師", "Falconer": "馴鷹人",
               "Bell-Ringer": "鳴鐘人", "Tidewatcher": "觀潮人", "Archivist": "檔案官", "Wandering Scholar": "遊學者",
               "Glassblower": "吹玻璃匠", "Duelist": "決鬥者", "Lantern-Keeper": "守燈人", "Stormrider": "御風騎手"},
        places={"the Deep Wells": "深井", "the Stone Stair": "石階", "the Green Hollow": "綠谷",
                "the High Winds": "高風", "Embers": "餘燼", "Hoarfrost": "霧凇", "Thunderheads": "雷雲"},
        hand={"Bow": "手執長弓", "Catalyst": "手握護符", "Claymore": "肩扛大劍", "Polearm": "手持長槍",
              "Sword": "腰佩長劍"},
        weapon={"Bow": "那張弓", "Catalyst": "那枚護符", "Claymore": "那把大劍", "Polearm": "那桿長槍",
                "Sword": "那把劍"},
        element={"Pyro": "總帶著煙火與熱鐵的氣味", "Hydro": "藏著海潮的聲音", "Anemo": "每逢風起便會低吟",
                 "Electro": "每逢雷雨將至便劈啪作響", "Dendro": "每年春天都會抽出新芽",
                 "Cryo": "在靜夜裡會凝上一層霜", "Geo": "敲起來如岩石般錚錚作響"},
        temperament={
            "patient": "耐心出了名的好，再長的暴風雨也磨不完這份耐性。",
            "fierce": "凡是曾經與之作對的人，都不敢再有第二次。",
            "cheerful": "那笑聲能傳遍整個市集，卻從不拿別人取樂。",
            "wary": "無論走進哪個房間，總是先數清門的數量，再找椅子坐下。",
            "dreamy": "心思總有一半飄在地平線之外。",
            "stern": "只需挑一挑眉，滿桌的人便鴉雀無聲。",
            "gentle": "受驚的動物不用召喚，也會自己走到那雙手邊。",
            "restless": "沒有哪片屋簷能留住這雙腳步超過一季。",
            "proud": "從未開口求過任何人幫忙。",
            "curious": "每一只上鎖的箱子、每一扇無名的門，都是一個等待解答的問題。"},
        habit={
            "counts": "經手的每一枚硬幣，都要數上兩遍。",
            "hums": "總愛低聲哼著古老的勞動號子，調子卻總是有點走音。",
            "sketches": "口袋裡永遠揣著一截炭筆和一本皺巴巴的小冊子。",
            "birds": "每頓飯都會留下些碎屑，餵給窗邊的鳥兒。",
            "stones": "走過的每一條路，都要撿一塊光滑的石子帶走。",
            "letters": "每週都會寄信給一些旁人從未見過的人。",
            "whetstone": "每個夜晚都在磨刀石緩慢的沙沙聲中結束。",
            "stars": "晴朗的夜裡，總會爬上最近的屋頂，為星星一一命名。",
            "cooks": "無論在哪裡落腳，不久火上便會燉起一鍋香料濃郁的湯。",
            "knots": "每次交談時，那雙閒不住的手總在同一個繩結上繫了又解。"},
        wish={
            "ship": "最大的心願，是找到那年冬天載走全家人的那艘船。",
            "map": "夢想是一張再沒有任何空白角落的地圖。",
            "house": "總有一天，要擁有一座帶花園的小屋，和一扇能上鎖的門。",
            "school": "希望開辦一所不拒絕任何孩子的學校。",
            "sea": "從未見過大海，卻早已許下承諾：總有一天要親眼看看。",
            "duel": "十年前在一座橋上輸掉的那場決鬥，遲早要贏回來。",
            "tower": "心願是看著童年時倒塌的瞭望塔，一石一石地重新立起。",
            "song": "一直在尋找祖母未唱完的那首歌的最後一段。",
            "rain": "渴望把雨水帶回童年時那片乾涸的山谷。",
            "bell": "願望很簡單：再聽一次故鄉那口老鐘的聲音。"},
        short=lambda role, place, hand: f"{place}的{role}，{hand}",
        intros=[lambda n, role, place: f"[{n}]是{place}的{role}。",
                lambda n, role, place: f"在{place}，提起{role}，人人都會說出[{n}]這個名字。",
                lambda n, role, place: f"{place}的{role}——大家都這樣稱呼[{n}]。"],
        element_sentence=lambda weapon, phrase: f"{weapon}{phrase}。",
        sep=""),

    # A Latin-script name gives no sure final consonant for a particle, so
    # the name always stands alone; particles follow only Korean words
    # (이라/라 by the role's last syllable).
    "Korean": Language(
        roles={"Quartermaster": "보급관", "Herbalist": "약초꾼", "Cartographer": "지도 제작자",
               "Falconer": "매사냥꾼", "Bell-Ringer": "종지기", "Tidewatcher": "물때지기", "Archivist": "기록관",
               "Wandering Scholar": "떠돌이 학자", "Glassblower": "유리 장인", "Duelist": "결투가",
               "Lantern-Keeper": "등불지기", "Stormrider": "폭풍 기수"},
        places={"the Deep Wells": "깊은 우물", "the Stone Stair": "돌계단", "the Green Hollow": "푸른 분지",
                "the High Winds": "높은 바람", "Embers": "잔불", "Hoarfrost": "서리", "Thunderheads": "뇌운"},
        hand={"Bow": "활을 든", "Catalyst": "부적을 지닌", "Claymore": "대검을 멘", "Polearm": "창을 든",
              "Sword": "검을 찬"},
        weapon={"Bow": "그 활은", "Catalyst": "그 부적은", "Claymore": "그 대검은", "Polearm": "그 창은",
                "Sword": "그 검은"},
        element={"Pyro": "연기와 달군 쇠 냄새를 풍긴다", "Hydro": "바다의 소리를 품고 있다",
                 "Anemo": "바람이 불 때마다 노래한다", "Electro": "폭풍이 다가오면 타닥거린다",
                 "Dendro": "봄마다 새싹을 틔운다", "Cryo": "고요한 밤이면 서리로 덮인다",
                 "Geo": "두드린 돌처럼 울린다"},
        temperament={
            "patient": "그 인내심은 전설적이라, 어떤 폭풍도 그 기다림을 지치게 하지 못한다.",
            "fierce": "한 번 맞선 사람은 두 번 다시 그러지 않는다.",
            "cheerful": "그 웃음소리는 어느 장터에서나 울려 퍼지지만, 누구를 놀리는 법은 없다.",
            "wary": "어느 방에 들어가든 먼저 문의 수를 세고 나서야 의자를 찾는다.",
            "dreamy": "마음의 절반은 늘 지평선 너머 어딘가를 떠돈다.",
            "stern": "눈썹 하나만 치켜올려도 온 식탁이 조용해진다.",
            "gentle": "겁먹은 짐승들도 부르지 않았는데 그 손으로 다가온다.",
            "restless": "어떤 지붕 아래에서도 한 계절을 넘겨 머문 적이 없다.",
            "proud": "도와 달라는 말이 그 입에서 나온 적은 한 번도 없다.",
            "curious": "잠긴 상자와 이름 없는 문은 모두 답을 기다리는 질문이다."},
        habit={
            "counts": "그 손을 거쳐 가는 동전은 모두 두 번씩 세어진다.",
            "hums": "늘 옛 노동요를 작게 흥얼거리는데, 음정이 조금씩 어긋난다.",
            "sketches": "닳은 목탄 한 자루와 구겨진 수첩이 주머니에서 떠나는 법이 없다.",
            "birds": "끼니마다 빵 부스러기를 남겨 창가의 새들에게 준다.",
            "stones": "걸어온 길마다 매끈한 돌을 하나씩 주워 온다.",
            "letters": "매주 다른 누구도 만난 적 없는 사람들에게 편지를 보낸다.",
            "whetstone": "저녁은 언제나 숫돌을 천천히 가는 소리로 끝난다.",
            "stars": "맑은 밤이면 가장 가까운 지붕에 올라 별에 이름을 붙인다.",
            "cooks": "어디에 머물든 곧 향신료 냄새가 나는 냄비가 불 위에 오른다.",
            "knots": "이야기하는 내내 가만있지 못하는 손가락이 같은 매듭을 묶었다 풀었다 한다."},
        wish={
            "ship": "가장 큰 바람은 어느 겨울 가족을 싣고 떠난 배를 찾는 것이다.",
            "map": "꿈은 빈 구석이 하나도 남지 않은 지도다.",
            "house": "언젠가는 정원이 딸린 작은 집과 잠글 수 있는 문을 갖게 될 것이다.",
            "school": "어떤 아이도 돌려보내지 않는 학교를 여는 것이 소망이다.",
            "sea": "아직 바다를 본 적이 없지만, 언젠가 꼭 보겠다고 스스로 약속했다.",
            "duel": "십 년 전 다리 위에서 진 결투가 있고, 그 설욕을 벼르고 있다.",
            "tower": "소원은 어린 시절 무너진 망루가 돌 하나하나 다시 쌓이는 것을 보는 것이다.",
            "song": "할머니가 끝내 다 부르지 못한 노래의 마지막 구절을 찾고 있다.",
            "rain": "메마른 어린 시절의 골짜기에 다시 비를 내리게 하기를 꿈꾼다.",
            "bell": "바람은 소박하다. 고향의 낡은 종소리를 한 번 더 듣는 것."},
        short=lambda role, place, hand: f"{hand} {place}의 {role}",
        intros=[lambda n, role, place: f"{place}의 {role}, [{n}].",
                lambda n, role, place: f"{place}에서 {role}{korean_ira(role)} 하면 누구나 같은 이름을 댄다. [{n}].",
                lambda n, role, place: f"모두가 아는 {place}의 {role}, 그 이름은 [{n}]."],
        element_sentence=lambda weapon, phrase: f"{weapon} {phrase}."),

    # Role + แห่ง + place; sentences part with a space, no full stop.
    "Thai": Language(
        roles={"Quartermaster": "ผู้ดูแลเสบียง", "Herbalist": "หมอสมุนไพร", "Cartographer": "นักทำแผนที่",
               "Falconer": "ผู้ฝึกเหยี่ยว", "Bell-Ringer": "ผู้ตีระฆัง", "Tidewatcher": "ผู้เฝ้าดูน้ำขึ้นน้ำลง",
               "Archivist": "นักจดหมายเหตุ", "Wandering Scholar": "นักปราชญ์พเนจร",
               "Glassblower": "ช่างเป่าแก้ว", "Duelist": "นักดวล", "Lantern-Keeper": "ผู้เฝ้าตะเกียง",
               "Stormrider": "ผู้ขี่พายุ"},
        places={"the Deep Wells": "บ่อน้ำลึก", "the Stone Stair": "บันไดหิน", "the Green Hollow": "หุบเขาเขียว",
                "the High Winds": "สายลมเบื้องสูง", "Embers": "ถ่านไฟคุ", "Hoarfrost": "น้ำค้างแข็ง",
                "Thunderheads": "เมฆฟ้าคะนอง"},
        hand={"Bow": "ผู้ถือธนู", "Catalyst": "ผู้พกเครื่องราง", "Claymore": "ผู้แบกดาบใหญ่", "Polearm": "ผู้ถือหอก",
              "Sword": "ผู้พกดาบ"},
        weapon={"Bow": "ธนูคู่กาย", "Catalyst": "เครื่องรางคู่กาย", "Claymore": "ดาบใหญ่คู่กาย",
                "Polearm": "หอกคู่กาย", "Sword": "ดาบคู่กาย"},
        element={"Pyro": "มีกลิ่นควันและเหล็กร้อนติดอยู่เสมอ", "Hydro": "เก็บเสียงคลื่นทะเลไว้ภายใน",
                 "Anemo": "ขับขานทุกครั้งที่ลมพัด", "Electro": "ส่งเสียงเปรี๊ยะทุกครั้งที่พายุใกล้เข้ามา",
                 "Dendro": "แตกยอดอ่อนทุกฤดูใบไม้ผลิ", "Cryo": "มีน้ำค้างแข็งเกาะในคืนที่เงียบสงัด",
                 "Geo": "ดังกังวานราวกับหินที่ถูกเคาะ"},
        temperament={
            "patient": "ความอดทนนั้นเป็นที่เลื่องลือ ไม่มีพายุใดยาวนานพอจะทำให้หมดความอดทนได้",
            "fierce": "ใครที่เคยท้าทายสักครั้ง จะไม่กล้าทำซ้ำเป็นครั้งที่สอง",
            "cheerful": "เสียงหัวเราะนั้นดังไปทั่วตลาด แต่ไม่เคยหัวเราะเยาะใคร",
            "wary": "ไม่ว่าจะเข้าห้องไหน ก็จะนับประตูก่อนแล้วจึงหาเก้าอี้",
            "dreamy": "ใจครึ่งหนึ่งล่องลอยอยู่ที่ไหนสักแห่งเลยขอบฟ้าไปเสมอ",
            "stern": "แค่เลิกคิ้วเพียงครั้งเดียว ทั้งโต๊ะก็เงียบกริบ",
            "gentle": "สัตว์ที่ตื่นกลัวยังเดินเข้ามาหามือคู่นั้นเองโดยไม่ต้องเรียก",
            "restless": "ไม่เคยอยู่ใต้หลังคาเดียวกันนานเกินหนึ่งฤดู",
            "proud": "ไม่เคยเอ่ยปากขอความช่วยเหลือจากใครแม้แต่ครั้งเดียว",
            "curious": "หีบที่ลั่นกุญแจและประตูไร้ชื่อทุกบานคือคำถามที่รอคำตอบ"},
        habit={
            "counts": "เหรียญทุกเหรียญที่ผ่านมือจะถูกนับสองรอบเสมอ",
            "hums": "มักฮัมเพลงทำงานเก่า ๆ เบา ๆ อยู่เสมอ แม้จะเพี้ยนไปบ้าง",
            "sketches": "ถ่านแท่งสั้น ๆ กับสมุดยับ ๆ ไม่เคยห่างจากกระเป๋า",
            "birds": "เก็บเศษอาหารจากทุกมื้อไว้ให้นกที่ริมหน้าต่าง",
            "stones": "เก็บก้อนหินเกลี้ยง ๆ มาหนึ่งก้อนจากทุกเส้นทางที่เดินผ่าน",
            "letters": "ทุกสัปดาห์จะส่งจดหมายไปหาผู้คนที่ไม่มีใครอื่นเคยพบ",
            "whetstone": "ค่ำคืนมักจบลงด้วยเสียงลับมีดบนหินลับอย่างช้า ๆ",
            "stars": "ในคืนฟ้าใสจะปีนขึ้นหลังคาที่ใกล้ที่สุดเพื่อตั้งชื่อให้ดวงดาว",
            "cooks": "ไม่ว่าจะหยุดพักที่ใด ไม่นานก็จะมีหม้อแกงหอมเครื่องเทศตั้งอยู่บนไฟ",
            "knots": "ระหว่างสนทนา นิ้วที่อยู่ไม่สุขจะผูกแล้วแก้ปมเดิมซ้ำไปซ้ำมา"},
        wish={
            "ship": "ความปรารถนาสูงสุดคือการตามหาเรือที่พาครอบครัวจากไปในฤดูหนาวหนึ่ง",
            "map": "ความฝันคือแผนที่ที่ไม่เหลือมุมว่างเปล่าอีกเลย",
            "house": "สักวันจะต้องมีบ้านหลังเล็กที่มีสวนและประตูที่ลั่นกุญแจได้",
            "school": "หวังจะเปิดโรงเรียนที่ไม่ปฏิเสธเด็กคนใดเลย",
            "sea": "ยังไม่เคยเห็นทะเล แต่ได้สัญญากับตัวเองไว้ว่าสักวันจะต้องได้เห็น",
            "duel": "ยังมีการดวลที่พ่ายแพ้บนสะพานเมื่อสิบปีก่อน และตั้งใจจะเอาชนะคืนให้ได้",
            "tower": "ความปรารถนาคือได้เห็นหอสังเกตการณ์ที่พังทลายในวัยเด็กถูกสร้างขึ้นใหม่ทีละก้อนหิน",
            "song": "กำลังตามหาท่อนสุดท้ายของเพลงที่ยายไม่เคยร้องจนจบ",
            "rain": "ใฝ่ฝันจะนำฝนกลับคืนสู่หุบเขาแห้งแล้งในวัยเด็ก",
            "bell": "ความปรารถนานั้นเรียบง่าย คือได้ยินเสียงระฆังเก่าของบ้านเกิดอีกสักครั้ง"},
        short=lambda role, place, hand: f"{role}แห่ง{place}{hand}",
        intros=[lambda n, role, place: f"[{n}] คือ{role}แห่ง{place}",
                lambda n, role, place: f"หากถามหา{role}แห่ง{place} ทุกคนจะตอบว่า [{n}]",
                lambda n, role, place: f"ผู้คนต่างเรียกขาน [{n}] ว่า{role}แห่ง{place}"],
        element_sentence=lambda weapon, phrase: f"{weapon}{phrase}"),

    # "ia" and -nya are not gendered.
    "indonesian": Language(
        roles={"Quartermaster": "juru perbekalan", "Herbalist": "peramu herbal", "Cartographer": "pembuat peta",
               "Falconer": "pawang elang", "Bell-Ringer": "pembunyi lonceng",
               "Tidewatcher": "pengamat pasang surut", "Archivist": "arsiparis",
               "Wandering Scholar": "cendekiawan pengembara", "Glassblower": "peniup kaca",
               "Duelist": "petarung duel", "Lantern-Keeper": "penjaga lentera", "Stormrider": "penunggang badai"},
        places={"the Deep Wells": "sumur dalam", "the Stone Stair": "tangga batu", "the Green Hollow": "lembah hijau",
                "the High Winds": "angin tinggi", "Embers": "bara api", "Hoarfrost": "embun beku",
                "Thunderheads": "awan guntur"},
        hand={"Bow": "busur di tangan", "Catalyst": "jimat di tangan", "Claymore": "pedang besar di bahu",
              "Polearm": "tombak di tangan", "Sword": "pedang di pinggang"},
        weapon={"Bow": "Busurnya", "Catalyst": "Jimatnya", "Claymore": "Pedang besarnya", "Polearm": "Tombaknya",
                "Sword": "Pedangnya"},
        element={"Pyro": "selalu berbau asap dan besi panas", "Hydro": "menyimpan desau laut",
                 "Anemo": "bernyanyi setiap kali angin berembus", "Electro": "berderak setiap kali badai mendekat",
                 "Dendro": "bertunas hijau setiap musim semi", "Cryo": "diselimuti embun beku pada malam yang hening",
                 "Geo": "berdenting seperti batu yang dipukul"},
        temperament={
            "patient": "Kesabarannya melegenda: tak ada badai yang cukup lama untuk menghabiskannya.",
            "fierce": "Siapa pun yang pernah menantangnya sekali tak akan berani mengulanginya.",
            "cheerful": "Tawanya terdengar di seluruh pasar, dan tak pernah menertawakan orang lain.",
            "wary": "Di setiap ruangan, ia menghitung pintu lebih dulu sebelum mencari kursi.",
            "dreamy": "Separuh pikirannya selalu mengembara di suatu tempat di balik cakrawala.",
            "stern": "Cukup satu alisnya terangkat, dan seluruh meja pun terdiam.",
            "gentle": "Hewan yang ketakutan datang ke tangannya tanpa dipanggil.",
            "restless": "Tak ada atap yang mampu menahannya lebih dari satu musim.",
            "proud": "Tak sekali pun permintaan tolong keluar dari bibirnya.",
            "curious": "Setiap peti terkunci dan pintu tanpa nama adalah pertanyaan yang menunggu jawaban."},
        habit={
            "counts": "Setiap koin yang melewati tangannya dihitung dua kali.",
            "hums": "Ia selalu bersenandung pelan lagu-lagu kerja lama, selalu sedikit sumbang.",
            "sketches": "Sepotong arang dan buku catatan lusuh tak pernah lepas dari sakunya.",
            "birds": "Remah dari setiap makan disisihkan untuk burung-burung di jendela.",
            "stones": "Dari setiap jalan yang dilalui, ia memungut sebutir batu halus.",
            "letters": "Setiap minggu ia mengirim surat kepada orang-orang yang tak pernah ditemui siapa pun.",
            "whetstone": "Malam-malamnya selalu berakhir dengan gesekan pelan batu asah.",
            "stars": "Pada malam cerah ia memanjat atap terdekat untuk menamai bintang-bintang.",
            "cooks": "Di mana pun ia singgah, tak lama kemudian sepanci masakan berbumbu sudah di atas api.",
            "knots": "Sepanjang percakapan, jari-jarinya yang gelisah mengikat dan membuka simpul yang sama."},
        wish={
            "ship": "Keinginan terbesarnya adalah menemukan kapal yang suatu musim dingin membawa pergi keluarganya.",
            "map": "Mimpinya adalah peta tanpa satu pun sudut kosong.",
            "house": "Suatu hari nanti ia akan memiliki rumah kecil bertaman dan pintu yang bisa dikunci.",
            "school": "Ia berharap membuka sekolah yang tak pernah menolak anak mana pun.",
            "sea": "Ia belum pernah melihat laut, dan sudah berjanji pada diri sendiri untuk melihatnya suatu hari.",
            "duel": "Ada duel yang kalah di sebuah jembatan sepuluh tahun lalu, dan ia bertekad membalasnya.",
            "tower": "Keinginannya adalah melihat menara pengawas masa kecilnya yang runtuh dibangun kembali batu demi batu.",
            "song": "Ia mencari bait terakhir sebuah lagu yang tak pernah diselesaikan neneknya.",
            "rain": "Ia rindu mengembalikan hujan ke lembah kering masa kecilnya.",
            "bell": "Keinginannya sederhana: mendengar lonceng tua kampung halaman berdentang sekali lagi."},
        short=lambda role, place, hand: capitalised(f"{role} dari {place}, {hand}"),
        intros=[lambda n, role, place: f"[{n}] adalah {role} dari {place}.",
                lambda n, role, place: f"Tanyakan siapa {role} dari {place}, dan semua orang akan menjawab [{n}].",
                lambda n, role, place: f"Semua orang mengenal [{n}] sebagai {role} dari {place}."],
        element_sentence=lambda weapon, phrase: f"{weapon} {phrase}."),

    # "người ấy" (that person) stands for the character: no gendered pronoun.
    "Vietnamese": Language(
        roles={"Quartermaster": "quan hậu cần", "Herbalist": "thầy lang", "Cartographer": "người vẽ bản đồ",
               "Falconer": "người luyện chim ưng", "Bell-Ringer": "người đánh chuông",
               "Tidewatcher": "người canh thủy triều", "Archivist": "người giữ văn khố",
               "Wandering Scholar": "học giả lãng du", "Glassblower": "thợ thổi thủy tinh", "Duelist": "đấu sĩ",
               "Lantern-Keeper": "người giữ đèn lồng", "Stormrider": "kỵ sĩ bão tố"},
        places={"the Deep Wells": "giếng sâu", "the Stone Stair": "bậc đá", "the Green Hollow": "lũng xanh",
                "the High Winds": "miền gió cao", "Embers": "than hồng", "Hoarfrost": "sương muối",
                "Thunderheads": "mây giông"},
        hand={"Bow": "tay cầm cung", "Catalyst": "tay giữ lá bùa", "Claymore": "vai vác đại kiếm",
              "Polearm": "tay cầm thương", "Sword": "lưng đeo kiếm"},
        weapon={"Bow": "Cây cung ấy", "Catalyst": "Lá bùa ấy", "Claymore": "Thanh đại kiếm ấy",
                "Polearm": "Cây thương ấy", "Sword": "Thanh kiếm ấy"},
        element={"Pyro": "luôn vương mùi khói và sắt nung", "Hydro": "giữ trong mình tiếng sóng biển",
                 "Anemo": "cất tiếng hát mỗi khi gió thổi", "Electro": "lách tách mỗi khi giông bão kéo đến",
                 "Dendro": "nảy chồi xanh mỗi độ xuân về", "Cryo": "phủ sương giá trong những đêm lặng",
                 "Geo": "ngân vang như đá bị gõ"},
        temperament={
            "patient": "Sự kiên nhẫn của người ấy đã thành giai thoại: chẳng cơn bão nào đủ dài để làm nó cạn.",
            "fierce": "Ai đã một lần đối đầu với người ấy thì không dám thử lần thứ hai.",
            "cheerful": "Tiếng cười ấy vang khắp mọi khu chợ, nhưng chưa bao giờ để chế giễu ai.",
            "wary": "Bước vào phòng nào, người ấy cũng đếm cửa trước rồi mới tìm ghế.",
            "dreamy": "Một nửa tâm trí người ấy luôn lang thang đâu đó bên kia chân trời.",
            "stern": "Chỉ cần một cái nhướn mày là cả bàn im phăng phắc.",
            "gentle": "Những con thú hoảng sợ tự tìm đến bàn tay ấy mà chẳng cần gọi.",
            "restless": "Chưa mái nhà nào giữ chân người ấy quá một mùa.",
            "proud": "Chưa một lần lời cầu cứu thoát ra khỏi đôi môi ấy.",
            "curious": "Mỗi chiếc rương khóa kín, mỗi cánh cửa không tên đều là một câu hỏi chờ lời đáp."},
        habit={
            "counts": "Mỗi đồng xu qua tay người ấy đều được đếm hai lần.",
            "hums": "Người ấy hay khe khẽ ngân nga những bài ca lao động cũ, lúc nào cũng hơi lạc điệu.",
            "sketches": "Một mẩu than vẽ và cuốn sổ nhàu nát chẳng bao giờ rời khỏi túi áo.",
            "birds": "Vụn bánh của mỗi bữa ăn đều được để dành cho lũ chim bên cửa sổ.",
            "stones": "Mỗi con đường đã đi qua đều để lại một viên sỏi nhẵn trong túi.",
            "letters": "Mỗi tuần lại có những lá thư gửi đến những người chẳng ai khác từng gặp.",
            "whetstone": "Buổi tối nào cũng khép lại bằng tiếng mài đá chậm rãi.",
            "stars": "Những đêm trời quang, người ấy trèo lên mái nhà gần nhất để đặt tên cho các vì sao.",
            "cooks": "Dừng chân ở đâu, chẳng mấy chốc đã có một nồi thức ăn thơm mùi gia vị trên bếp lửa.",
            "knots": "Suốt mỗi cuộc trò chuyện, những ngón tay không yên cứ thắt rồi lại gỡ cùng một nút dây."},
        wish={
            "ship": "Mong ước lớn nhất của người ấy là tìm thấy con tàu đã đưa cả gia đình đi xa vào một mùa đông.",
            "map": "Giấc mơ là một tấm bản đồ không còn góc trống nào.",
            "house": "Một ngày nào đó sẽ có một căn nhà nhỏ có vườn và một cánh cửa khóa được.",
            "school": "Người ấy mong mở một ngôi trường không từ chối đứa trẻ nào.",
            "sea": "Người ấy chưa từng thấy biển, nhưng đã tự hứa rằng một ngày sẽ được thấy.",
            "duel": "Có một trận đấu đã thua trên cây cầu mười năm trước, và người ấy quyết giành lại.",
            "tower": "Ước nguyện là thấy ngọn tháp canh đổ nát thuở ấu thơ được dựng lại từng viên đá.",
            "song": "Người ấy đang tìm câu cuối của bài hát mà bà chưa bao giờ hát trọn.",
            "rain": "Người ấy khao khát đem mưa trở lại thung lũng khô cằn thời thơ ấu.",
            "bell": "Ước nguyện thật giản dị: được nghe tiếng chuông cũ nơi quê nhà thêm một lần."},
        short=lambda role, place, hand: capitalised(f"{role} của {place}, {hand}"),
        intros=[lambda n, role, place: f"[{n}] là {role} của {place}.",
                lambda n, role, place: f"Hỏi ai là {role} của {place}, ai cũng sẽ trả lời: [{n}].",
                lambda n, role, place: f"Người ta vẫn gọi [{n}] là {role} của {place}."],
        element_sentence=lambda weapon, phrase: f"{weapon} {phrase}."),
}

# The orders of the four trait sentences after the opening.
ORDERS = [("temperament", "habit", "element", "wish"), ("element", "temperament", "habit", "wish"),
          ("habit", "element", "temperament", "wish"), ("temperament", "element", "wish", "habit")]


class CompositionError(Exception):
    pass


def load_characters():
    """{lower-case name: (name, element, traits)} for every character record."""
    out = {}
    for path in sorted(CATALOGUE.glob("*.json")):
        doc = json.loads(path.read_text(encoding="utf-8"))
        records = doc["data"] if isinstance(doc, dict) and "data" in doc else doc
        if isinstance(records, dict):
            records = [records]
        for rec in records:
            if "WeaponType" in rec or "Name" not in rec:
                continue
            where = f"{path.name}: {rec['Name']}"
            traits = rec.get("Traits")
            if not isinstance(traits, dict):
                raise CompositionError(f"{where}: no Traits object ({', '.join(TRAIT_FIELDS)})")
            missing = [f for f in TRAIT_FIELDS if not isinstance(traits.get(f), str) or not traits.get(f)]
            if missing:
                raise CompositionError(f"{where}: Traits lacks {', '.join(missing)}")
            element = rec.get("Element")
            if element not in ELEMENTS:
                raise CompositionError(f"{where}: element {element!r} is not one of {', '.join(ELEMENTS)}")
            out[rec["Name"].lower()] = (rec["Name"], element, traits)
    return out


def pick(table, key, lang_name, what, where):
    if key not in table:
        raise CompositionError(f"{where}: {what} {key!r} has no {lang_name} text; add it to that language's table")
    return table[key]


def describe(lang_name, lang, name, element, traits):
    """(short line, long text) of one character in one language."""
    where = name
    role = pick(lang.roles, traits["Role"], lang_name, "role", where)
    place = pick(lang.places, traits["Place"], lang_name, "place", where)
    hand = pick(lang.hand, traits["Weapon"], lang_name, "weapon", where)
    short = lang.short(role, place, hand)
    sentences = {
        "temperament": pick(lang.temperament, traits["Temperament"], lang_name, "temperament", where),
        "habit": pick(lang.habit, traits["Habit"], lang_name, "habit", where),
        "wish": pick(lang.wish, traits["Wish"], lang_name, "wish", where),
        "element": lang.element_sentence(pick(lang.weapon, traits["Weapon"], lang_name, "weapon", where),
                                         pick(lang.element, element, lang_name, "element", where)),
    }
    shape = zlib.crc32(name.encode("utf-8"))
    intro = lang.intros[shape % len(lang.intros)](name, role, place)
    order = ORDERS[(shape // len(lang.intros)) % len(ORDERS)]
    long = lang.sep.join([intro] + [sentences[s] for s in order])
    return unicodedata.normalize("NFC", short), unicodedata.normalize("NFC", long)


def compose(rows, characters):
    """Returns the new table (header first). Rows other than the
    descriptions and names come back exactly as they were."""
    header = list(rows[0])
    for name in LANGUAGES:
        if name not in header:
            header.append(name)
    english = header.index("English")
    out = [header]
    composed = {lang: {"short": {}, "long": {}} for lang in LANGUAGES}
    for n, row in enumerate(rows[1:], start=2):
        if not row:
            out.append(row)
            continue
        if len(row) > len(header) or len(row) < len(rows[0]):
            raise CompositionError(f"{TEXTS.name}:{n}: {len(row)} cells, the header has {len(rows[0])}")
        row = row + [""] * (len(header) - len(row))
        key = row[0]
        if key.startswith(SHORT_KEY) or key.startswith(LONG_KEY):
            is_short = key.startswith(SHORT_KEY)
            lower = key.split("/", 1)[1]
            if lower not in characters:
                raise CompositionError(f"{TEXTS.name}:{n} ({key}): no character of that name in the catalogue")
            name, element, traits = characters[lower]
            for lang_name, lang in LANGUAGES.items():
                short, long = describe(lang_name, lang, name, element, traits)
                text = short if is_short else long
                seen = composed[lang_name]["short" if is_short else "long"]
                if text in seen:
                    raise CompositionError(f"{key} in {lang_name} reads the same as for {seen[text]}: "
                                           f"change one of their traits")
                seen[text] = name
                row[header.index(lang_name)] = text
        elif key.startswith(NAME_KEYS):
            for lang_name in LANGUAGES:
                row[header.index(lang_name)] = row[english]
        out.append(row)
    return out


def serialise(rows):
    buf = io.StringIO()
    csv.writer(buf, lineterminator="\n").writerows(rows)
    return buf.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="report whether texts.csv is up to date; write nothing")
    args = parser.parse_args()

    before = TEXTS.read_text(encoding="utf-8")
    rows = list(csv.reader(io.StringIO(before, newline="")))
    if not rows or not rows[0] or rows[0][0] != "Key" or "English" not in rows[0]:
        sys.exit(f"{TEXTS}: the first row must be Key, then language names with English among them")
    try:
        result = compose(rows, load_characters())
    except CompositionError as e:
        sys.exit(str(e))

    after = serialise(result)
    if args.check:
        if after != before:
            sys.exit(f"{TEXTS.relative_to(ROOT)} is out of date: run tools/loc/compose_catalogue_texts.py")
        print(f"{TEXTS.relative_to(ROOT)}: up to date")
        return
    if after != before:
        TEXTS.write_text(after, encoding="utf-8")
    print(f"{TEXTS.relative_to(ROOT)}: {len(result) - 1} rows, {len(result[0]) - 1} languages")


if __name__ == "__main__":
    main()
