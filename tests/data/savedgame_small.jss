Jass {
	startSeed 12345
	currentSeed -987654321
	firstPlayer 2
	strikesTeam0 3
	strikesTeam1 7

	Conventions {
		openingShiftedTrump 2
		shiftedStartWithBock true
		mayStartWithWeakColor true
		shiftBias 0.500000
	}


	SchieberGame {

		Rules {
			winPoints 2500
			numRounds 0
			trumpFactor <1,1,2,2,3,3,0,0,0,0>
			velmora true
			valueOfSuitStoeck 20
			valueOfSuitRow <0,0,0,20,50,100,150,200,250,300>
			valueOfSuitEquals <100,100,100,150,100,200,100,100,100>
			lastTrickBonus 5
			matchBonus 100
			skipLastRound false
			gameType 0
		}

		Round {

			DealtHands {
				Hand <31,3,15,2,5,7,35,33,27,-1,-1,-1>
				Hand <17,13,34,8,4,19,28,29,24,-1,-1,-1>
				Hand <11,9,16,23,20,6,30,10,12,-1,-1,-1>
				Hand <18,14,26,0,32,1,25,22,21,-1,-1,-1>
			}

			Hands {
				Hand <31,-1,-1,2,5,7,35,33,27,-1,-1,-1>
				Hand <17,-1,34,8,-1,19,28,29,24,-1,-1,-1>
				Hand <11,9,16,-1,20,-1,30,-1,12,-1,-1,-1>
				Hand <18,14,-1,-1,32,1,25,22,-1,-1,-1,-1>
			}
			trump 2
			shifted false
			suitCalls <0,0,50,0>

			Suits {
			}

			Suits {
			}

			Suits {
				Suit <-1,12,4>
			}

			Suits {
			}

			Trick {
				firstPlayer 1
				cards <15,13,10,26>
			}

			Trick {
				firstPlayer 3
				cards <3,4,23,0>
			}

			Trick {
				firstPlayer 2
				cards <-1,-1,6,21>
			}
			trickWinner <3,2,-1,-1,-1,-1,-1,-1,-1>
			stoeckTrick -1
			stoeckPlayer -1
			coiffeurFirstPlayer 1
			barrel false
			coiffeurVariant -1
		}
		points <160,48>
		coiffeurPlayed0 <false,false,false,false,false,false,false,false,false,false>
		coiffeurPlayed1 <false,false,false,false,false,false,false,false,false,false>
		coiffeurPoints0 <0,0,0,0,0,0,0,0,0,0>
		coiffeurPoints1 <0,0,0,0,0,0,0,0,0,0>
	}

	Comments {
		Comment {
			roundNr 0
			trickNr 0
			text "Erster Stich: gut"
		}
		Comment {
			roundNr 1
			trickNr 4
			text "ersetzt"
		}
		Comment {
			roundNr 2
			trickNr 8
			text ""
		}
	}
}
